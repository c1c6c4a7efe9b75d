/*
 * Writes to the two standard streams and keeps one program-wide record of how standard output
 * fared. The first failed write sets the state and calls the handler for lost output; after that
 * nothing more is written there, and the state decides the closing status.
 */
#include "cli/output.h"

#include "base/system_errors.h"
#include "base/write_all.h"
#include "cli/signals.h"
#include "settings/file_name.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <cerrno>
#include <unistd.h>

namespace cli {

namespace {

struct Output {
    Output_state state = Output_state::Written;
    QString reason;
    std::function<void()> lost;
};

Output &output()
{
    static Output out;
    return out;
}

// The first loss wins: later ones change neither state nor reason, and the handler runs at most
// once. Both are stored before the call, so the handler can ask for them.
void lose_output(Output_state state, const QString &reason = {})
{
    Output &out = output();
    if (out.state != Output_state::Written)
        return;
    out.state = state;
    out.reason = reason;
    if (out.lost)
        out.lost();
}

} // namespace

QByteArray system_bytes(const QString &text)
{
    return file_name_to_system(text);
}

int write_all(int fd, QByteArrayView bytes)
{
    // A signal for the program ends a write that waits for a reader.
    return base::write_all(fd, bytes, [] { return signal_taken() != 0; });
}

bool print(const QString &text)
{
    if (output().state != Output_state::Written)
        return false;
    switch (const int error = write_all(STDOUT_FILENO, system_bytes(text))) {
    case 0:
        return true;
    case EPIPE:
        lose_output(Output_state::Broken_pipe);
        return false;
    case EINTR:
        lose_output(Output_state::Abandoned);
        return false;
    default:
        lose_output(Output_state::Failed, system_error_text(error));
        return false;
    }
}

bool print_json(const QJsonObject &object)
{
    // Compact JSON holds no line breaks, so each object takes exactly one line.
    return print(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
}

void print_to_stderr(const QString &text)
{
    // Nothing is left to tell a failure of standard error to.
    (void)write_all(STDERR_FILENO, system_bytes(text));
}

void print_error(const QString &text)
{
    print_to_stderr(QStringLiteral("zr57ctl: %1\n").arg(text));
}

Output_state output_state()
{
    return output().state;
}

QString output_failure_reason()
{
    return output().reason;
}

// Replaces an earlier handler. Set it before the first print: a loss that has already happened is
// not reported again.
void on_output_lost(std::function<void()> handler)
{
    output().lost = std::move(handler);
}

int end_of_output()
{
    switch (output().state) {
    case Output_state::Written:
    // A write given up for a signal is not reported as an output failure.
    case Output_state::Abandoned:
        return -1;
    case Output_state::Failed:
        print_error(QCoreApplication::translate("zr57ctl", "стандартный вывод не записан: %1").arg(output().reason));
        return 1;
    case Output_state::Broken_pipe:
        end_as_sigpipe_does();
    }
    return -1;
}

} // namespace cli
