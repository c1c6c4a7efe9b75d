// What zr57ctl writes: its report on standard output, its messages on
// standard error. Every write is checked to its last byte: output that could
// not be written is no success.
//
// Standard output that fails (a full disk, /dev/full, an I/O error) is
// remembered with its reason, and nothing more is written there; the program
// then ends with status 1 and says why on standard error. A reader that has
// gone away (`zr57ctl monitor ... | head -2`) is no failure of the user's:
// the program ends its links cleanly and quietly and ends as a program that
// SIGPIPE ends (SIGPIPE itself is ignored from the start, so that the
// program learns of it as EPIPE and can close its ports first). A write held
// up by a full pipe gives way to Ctrl+C.
#pragma once

#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <functional>

namespace cli {

// Standard output. False when the text was not written whole (now or
// before).
bool print(const QString &text);
bool print_json(const QJsonObject &object);

// Standard error: "zr57ctl: <text>", and a line of the program's report.
void print_error(const QString &text);
void print_to_stderr(const QString &text);

// What became of standard output.
enum class Output_state {
    Written,     // every write went through
    Failed,      // a write failed; failure_reason() says why
    Broken_pipe, // the reader went away
    Abandoned,   // a signal ended a write that was held up
};
Output_state output_state();
QString output_failure_reason(); // Russian, e.g. "нет места на устройстве"

// Called once, when standard output first stops taking the report (so that
// the links can be ended). Not called for Written.
void on_output_lost(std::function<void()> handler);

// The bytes of a text as the system takes them: UTF-8, with file names
// given back as the system gave them (settings/file_name.h).
QByteArray system_bytes(const QString &text);

// Writes every byte to the file descriptor (base/write_all.h): 0 when done,
// else the errno of the failure (EINTR when a signal for the program ended
// a write that was held up).
int write_all(int fd, QByteArrayView bytes);

// The status the program ends with when its output went wrong, or -1 when
// it did not: 1 for a failure (with the message printed), and for a broken
// pipe the program does not return but ends as SIGPIPE ends it.
int end_of_output();

} // namespace cli
