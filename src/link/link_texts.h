// What the link says to the user, in one place: the texts of its message
// boxes and questions and their captions.
#pragma once

#include "link/link_events.h"

#include <QString>

#include <cstdint>

namespace link_text {

// Captions.
QString link_error();  // "Ошибка связи"
QString notice();      // "Сообщение"
QString attention();   // "Внимание!"

// Messages.
QString no_answer();        // no reply to a request, or a handshake that stopped short
QString mode_unsupported(); // the adapter's error reply 90
QString module_not_found(); // the adapter's error reply C0
QString written();          // a write, reset or store confirmed
// A reply to a module command that cannot be taken (cut short, bytes in
// front of it, the reply of another request); for a write, reset or store,
// whose frame went out, that the module may have taken it.
QString unfit_reply(LinkOp op);
QString echo();             // the line sent the request's own bytes back

// Questions.
QString ask_write();
QString ask_reset();
QString ask_store();

// Why an operation or the connection ended, for the user of a front end that
// shows no boxes: the link's own message where it has one ("Нет ответа от
// модуля UX40"), the port's account for a port that failed.
QString fault_text(LinkFault fault, std::uint8_t code = 0, const QString &detail = {});

} // namespace link_text
