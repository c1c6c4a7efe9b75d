// The program's message boxes and the standard error box.
//
// Every message and question of the program goes through Message_box: a
// text and caption in the program's language, no icon, OK or "Да"/"Нет"
// (in English "Yes"/"No"), no owner window. It blocks its caller until
// answered, while the rest of the application (the main window, its timers,
// the module link) goes on running behind it.
//
// Tests replace the real box through set_box_handler and answer it in code.
#pragma once

#include "base/hinted_error.h"

#include <QString>

#include <exception>
#include <functional>
#include <utility>

enum class BoxButtons { Ok, YesNo };
enum class BoxIcon { None, Stop };
enum class BoxAnswer { Ok, Yes, No };

struct BoxRequest {
    QString text;
    QString caption;
    BoxButtons buttons = BoxButtons::Ok;
    BoxIcon icon = BoxIcon::None;
    QString hint{}; // below the text: what the user can do about it
};

// Shows a box and waits for the answer. A question closed any other way than
// by "Да" (Escape, the close button) is answered "Нет".
BoxAnswer Message_box(const QString &text, const QString &caption, BoxButtons buttons = BoxButtons::Ok);

// Shows the standard error box: the error's text, the application's title as
// caption, a stop icon and OK; below the text, when given, a hint in Russian
// of what to do about it.
void show_error_box(const QString &text, const QString &hint = {});

// Runs an event handler; an exception that escapes it is shown in the error
// box, and control returns to the event loop. No exception ever unwinds
// through the toolkit's own frames. A failure that says what to do about
// it (a port that cannot be opened) is shown with its hint.
template <class Handler>
void run_guarded(Handler &&handler)
{
    try {
        handler();
    } catch (const HintedError &e) {
        show_error_box(QString::fromLocal8Bit(e.what()), e.hint());
    } catch (const std::exception &e) {
        show_error_box(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        show_error_box(QString());
    }
}

// A handler for a signal that runs `handler` guarded, as above.
template <class Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)]() mutable { run_guarded(handler); };
}

// Test seam: while a handler is set, boxes are not shown but passed to it.
using BoxHandler = std::function<BoxAnswer(const BoxRequest &)>;
void set_box_handler(BoxHandler handler);
