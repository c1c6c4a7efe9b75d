// zr57ctl --trace: every frame and event of every link, a line each with
// the time and the port (trace_text.h), in a file or on standard error ("-").
#pragma once

#include "link/link_trace.h"

#include <QString>

namespace cli {

class Trace_file {
public:
    Trace_file() = default;
    ~Trace_file();
    Trace_file(const Trace_file &) = delete;
    Trace_file &operator=(const Trace_file &) = delete;

    // Opens (creates or empties) the file; "-" is standard error. Empty when
    // done, else the message, in Russian.
    QString open(const QString &name);

    // One line. Once a line could not be written the trace is over: the
    // failure is said on standard error at once, and failed() tells it.
    void write(const QString &port, const TraceEntry &entry);
    bool failed() const { return failed_; }

    // Closes the file; a failure to close (a delayed write error) counts as
    // a line not written.
    void close();

private:
    QString name_;
    int fd_ = -1;
    bool owned_ = false;
    bool failed_ = false;
};

} // namespace cli
