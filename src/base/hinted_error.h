// A failure to tell the user, with what the user can do about it: the
// text shown is what(), and hint() says it in the program's language (empty
// when there is nothing to say). The program's error box shows both
// (ui/platform/message_box.h); the rooms that raise such failures (a port
// that cannot be opened) derive their errors from it.
#pragma once

#include <QString>

#include <stdexcept>
#include <string>
#include <utility>

class HintedError : public std::runtime_error {
public:
    explicit HintedError(const std::string &what, QString hint = {})
        : std::runtime_error(what), hint_(std::move(hint))
    {
    }
    const QString &hint() const { return hint_; }

private:
    QString hint_;
};
