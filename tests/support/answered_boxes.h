// Message boxes and file dialogs answered in code: while one of these objects
// lives, nothing waits for a person.
#pragma once

#include "ui/platform/file_dialog.h"
#include "ui/platform/message_box.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

// Runs `act` on the first window of kind W that shows (a real box or dialog,
// which blocks its caller until it is closed); the caller then opens it.
template <class W>
void when_shown(const std::function<void(W *)> &act)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<W *>(w);
            if (window && window->isVisible()) {
                poll->deleteLater();
                poll->stop();
                act(window);
                return;
            }
        }
    });
    poll->start(5);
}

// Keeps every box the program shows and answers a question with `answer`.
// With a window given, it also notes which of the window's widgets had the
// focus when each box appeared.
class Answered_boxes {
public:
    explicit Answered_boxes(BoxAnswer answer = BoxAnswer::Ok, QWidget *window = nullptr)
        : answer_(answer), window_(window)
    {
        set_box_handler([this](const BoxRequest &request) {
            boxes.push_back(request);
            focus.push_back(window_ ? window_->focusWidget() : nullptr);
            return request.buttons == BoxButtons::YesNo ? answer_ : BoxAnswer::Ok;
        });
    }
    ~Answered_boxes() { set_box_handler({}); }
    Answered_boxes(const Answered_boxes &) = delete;
    Answered_boxes &operator=(const Answered_boxes &) = delete;

    std::vector<BoxRequest> boxes;
    std::vector<QWidget *> focus; // the window's focus widget at each box

    // The texts of the boxes shown, in order.
    QStringList texts() const
    {
        QStringList out;
        for (const BoxRequest &box : boxes)
            out << box.text;
        return out;
    }

private:
    BoxAnswer answer_;
    QPointer<QWidget> window_;
};

// Answers every file dialog with `file` (an empty name is a cancel) and notes
// which dialogs were shown.
class Answered_dialogs {
public:
    explicit Answered_dialogs(QString file) : file_(std::move(file))
    {
        set_file_dialog_handler([this](QFileDialog &dialog) {
            shown.push_back(dialog.objectName());
            return file_;
        });
    }
    ~Answered_dialogs() { set_file_dialog_handler({}); }
    Answered_dialogs(const Answered_dialogs &) = delete;
    Answered_dialogs &operator=(const Answered_dialogs &) = delete;

    std::vector<QString> shown; // object names of the dialogs, in order

private:
    QString file_;
};
