#include "cli/output_files.h"

#include "base/system_errors.h"
#include "link/port_name.h"
#include "settings/file_name.h"
#include "settings/settings_file.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace cli {

namespace {

// The folder a file of this name goes to.
QString folder_of(const QString &file)
{
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : file.left(slash);
}

// Empty when files can be made in the folder; else why not.
QString folder_problem(const QString &folder)
{
    const QByteArray name = file_name_to_system(folder);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return QCoreApplication::translate("zr57ctl", "папка %1 недоступна: %2").arg(folder, system_error_text(errno));
    if (!S_ISDIR(info.st_mode))
        return QCoreApplication::translate("zr57ctl", "%1 — не папка").arg(folder);
    if (::access(name.constData(), W_OK | X_OK) != 0)
        return QCoreApplication::translate("zr57ctl", "в папку %1 нельзя записывать: %2")
            .arg(folder, system_error_text(errno));
    return {};
}

// The parts of a port's name a file may be named by: the parts of a
// device's path; a network port's kind, host and TCP port as one part
// ("tcp_10.0.0.5_4001", "rfc2217_fe80--1_4001"), so that two addresses never
// share a file and the name holds no ':' or brackets.
QStringList parts_of_name(const QString &port)
{
    const std::optional<PortName> name = resolve_port_name(port);
    if (name && name->network()) {
        QString host = name->host.toLower();
        host.replace(QLatin1Char(':'), QLatin1Char('-'));
        return {QStringLiteral("%1_%2_%3")
                    .arg(name->kind == PortName::Kind::Tcp ? QStringLiteral("tcp") : QStringLiteral("rfc2217"), host)
                    .arg(name->port)};
    }
    return port.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The last `depth` parts of the port's name, joined with "_".
QString tail_of(const QString &port, qsizetype depth)
{
    const QStringList parts = parts_of_name(port);
    return parts.mid(std::max<qsizetype>(parts.size() - depth, 0)).join(QLatin1Char('_'));
}

qsizetype parts_of(const QString &port)
{
    return parts_of_name(port).size();
}

} // namespace

bool is_folder(const QString &name)
{
    struct stat info {};
    return ::stat(file_name_to_system(name).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

Output_files output_files(const QString &output, const QStringList &ports)
{
    Output_files out;
    if (output == QLatin1String("-")) { // standard output
        if (ports.size() > 1)
            out.error =
                QCoreApplication::translate("zr57ctl", "-o -: в стандартный вывод — настройки только одного порта");
        else
            out.files << output;
        return out;
    }
    const bool into_folder = ports.size() > 1 || is_folder(output);
    if (ports.size() > 1 && !is_folder(output)) {
        out.error = QCoreApplication::translate("zr57ctl",
                                                "с несколькими портами -o называет существующую папку, а не файл «%1»")
                        .arg(output);
        return out;
    }
    const auto cannot_write = [](const QString &file, const QString &problem) {
        return QCoreApplication::translate("zr57ctl", "не удалось записать файл %1: %2").arg(file, problem);
    };
    if (!into_folder) {
        const QString file = settings_file_name(output);
        QString problem = folder_problem(folder_of(file));
        if (problem.isEmpty())
            problem = settings_file_target_problem(file);
        if (!problem.isEmpty())
            out.error = cannot_write(file, problem);
        else
            out.files << file;
        return out;
    }
    if (const QString problem = folder_problem(output); !problem.isEmpty()) {
        out.error = problem;
        return out;
    }

    // Each port's name by its last part; where two ports share a name, by
    // more of their parts.
    QList<qsizetype> depth(ports.size(), 1);
    QStringList names(ports.size());
    for (;;) {
        for (qsizetype i = 0; i < ports.size(); ++i)
            names[i] = tail_of(ports.at(i), depth.at(i));
        bool longer = false;
        bool shared = false;
        for (qsizetype i = 0; i < ports.size(); ++i) {
            if (names.count(names.at(i)) < 2)
                continue;
            shared = true;
            if (depth.at(i) < parts_of(ports.at(i))) {
                ++depth[i];
                longer = true;
            }
        }
        if (!shared)
            break;
        if (!longer) {
            out.error = QCoreApplication::translate(
                            "zr57ctl", "порты %1 дали бы одно имя файла в папке %2: задайте их по отдельности")
                            .arg(ports.join(QStringLiteral(", ")), output);
            return out;
        }
    }
    for (const QString &name : names) {
        const QString file = QDir(output).filePath(name + QStringLiteral(".z57"));
        if (const QString problem = settings_file_target_problem(file); !problem.isEmpty()) {
            out.error = cannot_write(file, problem);
            out.files.clear();
            return out;
        }
        out.files << file;
    }
    return out;
}

} // namespace cli
