/*
 * Writes trace lines to a descriptor that is either a file this object owns or borrowed standard
 * error. The order is open, write, close, then failed(), because close can still uncover an error.
 * The first failure sets failed_, which silences later writes and further messages.
 */
#include "cli/trace_file.h"

#include "base/system_errors.h"
#include "cli/output.h"
#include "link/trace_text.h"
#include "settings/file_name.h"

#include <QCoreApplication>
#include <QTime>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace cli {

Trace_file::~Trace_file()
{
    if (owned_ && fd_ >= 0)
        ::close(fd_);
}

void Trace_file::close()
{
    if (!owned_ || fd_ < 0)
        return;
    const int result = ::close(fd_);
    // Cleared whatever close() returned, so that neither the destructor nor a second call closes
    // the same number again.
    fd_ = -1;
    if (result != 0 && !failed_) {
        failed_ = true;
        print_error(QCoreApplication::translate("zr57ctl", "журнал обмена %1 не записан: %2")
                        .arg(name_, system_error_text(errno)));
    }
}

QString Trace_file::open(const QString &name)
{
    name_ = name;
    if (name == QLatin1String("-")) {
        fd_ = STDERR_FILENO;
        return {};
    }
    fd_ = ::open(file_name_to_system(name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0)
        return QCoreApplication::translate("zr57ctl", "журнал обмена %1 не открыт: %2")
            .arg(name, system_error_text(errno));
    owned_ = true;
    return {};
}

void Trace_file::write(const QString &port, const TraceEntry &entry)
{
    if (failed_ || fd_ < 0)
        return;
    const QString line = trace_line(QTime::currentTime(), port, entry) + QLatin1Char('\n');
    const int error = write_all(fd_, system_bytes(line));
    // An interrupted write does not set failed_, so later lines are still tried.
    if (error == 0 || error == EINTR)
        return;
    failed_ = true;
    // When standard error itself failed, a message there would be lost too; only failed_ tells.
    if (fd_ != STDERR_FILENO)
        print_error(QCoreApplication::translate("zr57ctl", "журнал обмена %1 не записан: %2")
                        .arg(name_, system_error_text(error)));
}

} // namespace cli
