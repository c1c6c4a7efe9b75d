#include "cli/cli_run.h"

#include "cli/port_session.h"
#include "cli/settings_report.h"
#include "cli/typed_value.h"
#include "link/trace_text.h"
#include "settings/field_rules.h"
#include "settings/settings_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSocketNotifier>
#include <QTime>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

void write_to(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

void print(const QString &text)
{
    write_to(stdout, text);
}

void print_json(const QJsonObject &object)
{
    print(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
}

// A settings file, its values checked as the window would check them when
// the file's settings are written: a value the window could not show exactly
// would not survive the window either. Empty when usable.
QString load_settings(const QString &path, Settings_struct &record)
{
    switch (read_settings_file(path, record)) {
    case Open_result::Cannot_open:
        return QStringLiteral("%1: Файл не удается открыть.").arg(path);
    case Open_result::Damaged:
        return QStringLiteral("%1: Файл поврежден, загрузка данных не выполнена.").arg(path);
    case Open_result::Loaded:
        break;
    }
    return {};
}

// The command's settings file with the --set changes made, in order. Empty
// when usable; else what is wrong, in one line.
QString load_with_changes(const Cli_request &request, Settings_struct &record)
{
    if (QString error = load_settings(request.arguments.at(0), record); !error.isEmpty())
        return error;
    for (const QString &set : request.sets)
        if (QString error = apply_setting(record, set); !error.isEmpty())
            return error;
    return {};
}

QString not_shown_message(const QString &source, const Field_desc &field, const Settings_struct &record)
{
    const QString shown = shown_text(field, record);
    const QString why = field.kind == Field_kind::Number ? QString::fromUtf8(field.message)
                                                         : QStringLiteral("окно не может показать это значение.");
    return QStringLiteral("%1: %2: %3 (в файле %4, окно показало бы «%5»)")
        .arg(source, field_title(field), why)
        .arg(field.get(record))
        .arg(shown);
}

QString version_plain(std::uint32_t version)
{
    return QString::fromStdString(version_text(version)).trimmed();
}

// ---------------------------------------------------------------- signals

int signal_pipe[2] = {-1, -1};
volatile std::sig_atomic_t signal_number = 0;

void on_signal(int number)
{
    signal_number = number;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signal_pipe[1], &byte, 1);
}

// Hands SIGINT and SIGTERM to the event loop.
class Signals {
public:
    explicit Signals(std::function<void()> handler)
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_pipe) != 0)
            return;
        notifier_ = std::make_unique<QSocketNotifier>(signal_pipe[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [handler = std::move(handler)] {
            char byte = 0;
            [[maybe_unused]] const ssize_t n = ::read(signal_pipe[0], &byte, 1);
            handler();
        });
        struct sigaction action {};
        action.sa_handler = on_signal;
        ::sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, nullptr);
        ::sigaction(SIGTERM, &action, nullptr);
    }
    ~Signals()
    {
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
        notifier_.reset();
        for (int &fd : signal_pipe)
            if (fd >= 0) {
                ::close(fd);
                fd = -1;
            }
    }
    Signals(const Signals &) = delete;
    Signals &operator=(const Signals &) = delete;

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

// ---------------------------------------------------------------- trace

class Trace_file {
public:
    // Empty when it could not be opened.
    QString open(const QString &name)
    {
        if (name == QLatin1String("-")) {
            file_.open(stderr, QIODevice::WriteOnly);
            return {};
        }
        file_.setFileName(name);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("журнал обмена %1 не открыт: %2").arg(name, file_.errorString());
        return {};
    }
    void write(const QString &port, const TraceEntry &entry)
    {
        file_.write((trace_line(QTime::currentTime(), port, entry) + QLatin1Char('\n')).toUtf8());
        file_.flush();
    }

private:
    QFile file_;
};

// Opens the request's --trace, if any; false, with the message printed, when
// it cannot be opened.
bool open_trace(const Cli_request &request, Trace_file &trace)
{
    if (!request.trace)
        return true;
    const QString error = trace.open(*request.trace);
    if (!error.isEmpty())
        print_error(error);
    return error.isEmpty();
}

// ---------------------------------------------------------------- ports

struct Run_outcome {
    bool interrupted = false;
    int signal = 0;
};

// Runs one session per port in parallel until every one has finished.
Run_outcome run_sessions(const std::vector<std::unique_ptr<PortSession>> &sessions, Trace_file *trace)
{
    Run_outcome outcome;
    std::size_t left = sessions.size();
    Signals on_interrupt([&] {
        outcome.interrupted = true;
        outcome.signal = signal_number;
        for (const auto &session : sessions)
            session->interrupt();
    });
    for (const auto &session : sessions) {
        session->on_finished = [&left](PortSession &) {
            if (--left == 0)
                QCoreApplication::quit();
        };
        if (trace)
            session->on_trace = [trace, s = session.get()](const TraceEntry &entry) { trace->write(s->port(), entry); };
    }
    for (const auto &session : sessions)
        session->start();
    if (left > 0)
        QCoreApplication::exec();
    return outcome;
}

int status_of(const std::vector<std::unique_ptr<PortSession>> &sessions, const Run_outcome &run)
{
    if (run.interrupted)
        return run.signal == SIGTERM ? 128 + SIGTERM : exit_status::interrupted;
    int status = exit_status::done;
    for (const auto &session : sessions) {
        switch (session->result().status) {
        case PortResult::Status::Failed:
        case PortResult::Status::Interrupted:
        case PortResult::Status::Running:
            return exit_status::failed;
        case PortResult::Status::Differs:
            status = exit_status::differs;
            break;
        case PortResult::Status::Done:
            break;
        }
    }
    return status;
}

QString status_name(PortResult::Status status)
{
    switch (status) {
    case PortResult::Status::Done:
        return QStringLiteral("done");
    case PortResult::Status::Failed:
        return QStringLiteral("failed");
    case PortResult::Status::Differs:
        return QStringLiteral("differs");
    case PortResult::Status::Interrupted:
        return QStringLiteral("interrupted");
    case PortResult::Status::Running:
        break;
    }
    return QStringLiteral("running");
}

QJsonObject port_json(const PortSession &session)
{
    const PortResult &r = session.result();
    QJsonObject o{{QStringLiteral("port"), session.port()},
                  {QStringLiteral("ok"), r.status == PortResult::Status::Done},
                  {QStringLiteral("status"), status_name(r.status)}};
    if (!r.error.isEmpty())
        o.insert(QStringLiteral("error"), r.error);
    if (r.version) {
        o.insert(QStringLiteral("Version"), static_cast<qint64>(*r.version));
        o.insert(QStringLiteral("version"), version_plain(*r.version));
        o.insert(QStringLiteral("can"), version_has_can(*r.version));
    }
    return o;
}

// The file that read -o writes for a port: the name given (with ".z57" as
// the window adds it), or with several ports a file named after the port in
// the folder given.
QString output_file(const Cli_request &request, const QString &port)
{
    if (request.ports.size() > 1 || QFileInfo(request.output).isDir())
        return QDir(request.output).filePath(QFileInfo(port).fileName() + QStringLiteral(".z57"));
    return settings_file_name(request.output);
}

// A session for each port, all with the same plan.
std::vector<std::unique_ptr<PortSession>> make_sessions(const QStringList &ports, const SessionPlan &plan)
{
    std::vector<std::unique_ptr<PortSession>> sessions(static_cast<std::size_t>(ports.size()));
    std::transform(ports.begin(), ports.end(), sessions.begin(),
                   [&plan](const QString &port) { return std::make_unique<PortSession>(port, plan); });
    return sessions;
}

SessionPlan plan_for(const Cli_request &request, const Settings_struct &to_write)
{
    SessionPlan plan;
    switch (request.command) {
    case Command::Info:
        plan.task = Task::Info;
        break;
    case Command::Read:
    case Command::Diff:
        plan.task = Task::Read;
        break;
    case Command::Write:
        plan.task = Task::Write;
        plan.to_write = to_write;
        plan.verify = request.verify;
        plan.store = request.store;
        break;
    case Command::Reset:
        plan.task = Task::Reset;
        break;
    case Command::Store:
        plan.task = Task::Store;
        break;
    case Command::Monitor:
        plan.task = Task::Monitor;
        plan.count = request.count;
        break;
    case Command::Show:
        break;
    }
    return plan;
}

// What each finished port prints; failures go to stderr. False when the
// port's result could not be kept (read -o: the file was not written).
bool report_port(const Cli_request &request, PortSession &session)
{
    const PortResult &r = session.result();
    const QString &port = session.port();
    if (request.command == Command::Monitor && r.status == PortResult::Status::Interrupted)
        return true; // Ctrl+C is how a monitor ends
    QJsonObject json = port_json(session);

    if (r.status == PortResult::Status::Failed || r.status == PortResult::Status::Interrupted) {
        if (request.json)
            print_json(json);
        else
            write_to(stderr, QStringLiteral("%1: %2\n").arg(port, r.error));
        return true;
    }
    if (r.status == PortResult::Status::Differs) {
        const QList<const Field_desc *> fields = differing_fields(r.written, *r.read);
        if (request.json) {
            json.insert(QStringLiteral("differences"), differences_json(fields, r.written, *r.read));
            print_json(json);
        } else {
            write_to(stderr, QStringLiteral("%1: проверка: модуль хранит не то, что было записано "
                                            "(поле, подпись, записано, прочитано):\n%2")
                                 .arg(port, differences_text(fields, r.written, *r.read)));
        }
        return true;
    }

    switch (request.command) {
    case Command::Info:
        if (request.json) {
            json.insert(QStringLiteral("Freq"), static_cast<qint64>(r.freq.value_or(0)));
            print_json(json);
        } else {
            print(QStringLiteral("%1: версия ПО %2, CAN2.0B %3, измеренная частота %4\n")
                      .arg(port, version_plain(r.version.value_or(0)),
                           version_has_can(r.version.value_or(0)) ? QStringLiteral("поддерживается")
                                                                   : QStringLiteral("не поддерживается"))
                      .arg(r.freq.value_or(0)));
        }
        break;
    case Command::Read: {
        Settings_struct record = *r.read;
        QString file;
        if (!request.output.isEmpty()) {
            file = output_file(request, port);
            if (QString reason; !write_settings_file(file, record, &reason)) {
                const QString error = QStringLiteral("файл %1 не записан: %2").arg(file, reason);
                if (request.json) {
                    json.insert(QStringLiteral("ok"), false);
                    json.insert(QStringLiteral("status"), QStringLiteral("failed"));
                    json.insert(QStringLiteral("error"), error);
                    print_json(json);
                } else {
                    write_to(stderr, QStringLiteral("%1: %2\n").arg(port, error));
                }
                return false;
            }
        }
        if (request.json) {
            json.insert(QStringLiteral("settings"), settings_values_json(*r.read));
            json.insert(QStringLiteral("shown"), settings_shown_json(*r.read));
            if (!file.isEmpty())
                json.insert(QStringLiteral("file"), file);
            print_json(json);
        } else if (!file.isEmpty()) {
            print(QStringLiteral("%1: настройки прочитаны и записаны в файл %2\n").arg(port, file));
        } else {
            print(QStringLiteral("%1: настройки прочитаны\n%2").arg(port, settings_text(*r.read, r.version)));
        }
        break;
    }
    case Command::Write: {
        QString text = QStringLiteral("настройки записаны");
        if (request.verify)
            text += QStringLiteral(", проверены");
        if (request.store)
            text += QStringLiteral(", сохранены в энергонезависимой памяти");
        if (request.json) {
            json.insert(QStringLiteral("verified"), request.verify);
            json.insert(QStringLiteral("stored"), request.store);
            print_json(json);
        } else {
            print(QStringLiteral("%1: %2\n").arg(port, text));
        }
        break;
    }
    case Command::Reset:
    case Command::Store:
        if (request.json)
            print_json(json);
        else
            print(QStringLiteral("%1: %2\n").arg(port, request.command == Command::Reset
                                                         ? QStringLiteral("модуль сброшен")
                                                         : QStringLiteral("настройки сохранены в энергонезависимой памяти")));
        break;
    case Command::Monitor:
    case Command::Show:
    case Command::Diff:
        break;
    }
    return true;
}

int run_ports(const Cli_request &request, const Settings_struct &to_write)
{
    Trace_file trace;
    if (!open_trace(request, trace))
        return exit_status::bad_input;
    const std::vector<std::unique_ptr<PortSession>> sessions = make_sessions(request.ports, plan_for(request, to_write));

    if (request.command == Command::Monitor) {
        if (request.csv)
            print(QStringLiteral("время,порт,частота\n"));
        for (const auto &session : sessions)
            session->on_frequency = [&request](PortSession &s, std::uint32_t freq) {
                const QString time = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
                if (request.json)
                    print_json({{QStringLiteral("time"), time},
                                {QStringLiteral("port"), s.port()},
                                {QStringLiteral("Freq"), static_cast<qint64>(freq)}});
                else if (request.csv)
                    print(QStringLiteral("%1,%2,%3\n").arg(time, s.port()).arg(freq));
                else
                    print(QStringLiteral("%1\t%2\t%3\n").arg(time, s.port()).arg(freq));
            };
    }

    const Run_outcome run = run_sessions(sessions, request.trace ? &trace : nullptr);
    bool kept = true;
    for (const auto &session : sessions)
        kept = report_port(request, *session) && kept;
    const int status = status_of(sessions, run);
    // A read whose file could not be written has failed too.
    return status == exit_status::done && !kept ? exit_status::failed : status;
}

// ---------------------------------------------------------------- offline

int show(const Cli_request &request)
{
    const QString &path = request.arguments.at(0);
    Settings_struct record;
    if (const QString error = load_with_changes(request, record); !error.isEmpty()) {
        print_error(error);
        return exit_status::bad_input;
    }
    if (request.json) {
        print_json({{QStringLiteral("file"), path},
                    {QStringLiteral("settings"), settings_values_json(record)},
                    {QStringLiteral("shown"), settings_shown_json(record)}});
    } else {
        print(settings_text(record));
        if (const Field_desc *field = first_field_not_shown_exactly(record))
            write_to(stderr, QStringLiteral("Внимание: %1\n").arg(not_shown_message(path, *field, record)));
    }
    return exit_status::done;
}

int diff(const Cli_request &request)
{
    static const QString port_prefix = QStringLiteral("port:");
    Settings_struct records[2];
    Cli_request ports = request;
    ports.command = Command::Diff;
    ports.ports.clear();
    for (int i = 0; i < 2; ++i) {
        const QString &source = request.arguments.at(i);
        if (source.startsWith(port_prefix)) {
            const QString port = source.mid(port_prefix.size());
            if (port.isEmpty()) {
                print_error(QStringLiteral("%1: после port: нужен порт").arg(source));
                return exit_status::bad_input;
            }
            ports.ports << port;
        } else if (const QString error = load_settings(source, records[i]); !error.isEmpty()) {
            print_error(error);
            return exit_status::bad_input;
        }
    }
    if (!ports.ports.isEmpty()) {
        Trace_file trace;
        if (!open_trace(request, trace))
            return exit_status::bad_input;
        const std::vector<std::unique_ptr<PortSession>> sessions = make_sessions(ports.ports, plan_for(ports, {}));
        const Run_outcome run = run_sessions(sessions, request.trace ? &trace : nullptr);
        const int status = status_of(sessions, run);
        if (status != exit_status::done) {
            for (const auto &session : sessions)
                report_port(ports, *session);
            return status;
        }
        std::size_t next = 0;
        for (int i = 0; i < 2; ++i)
            if (request.arguments.at(i).startsWith(port_prefix))
                records[i] = *sessions[next++]->result().read;
    }
    const QList<const Field_desc *> fields = differing_fields(records[0], records[1]);
    if (request.json) {
        print_json({{QStringLiteral("a"), request.arguments.at(0)},
                    {QStringLiteral("b"), request.arguments.at(1)},
                    {QStringLiteral("same"), fields.isEmpty()},
                    {QStringLiteral("differences"), differences_json(fields, records[0], records[1])}});
    } else if (fields.isEmpty()) {
        print(QStringLiteral("%1 и %2: настройки совпадают\n").arg(request.arguments.at(0), request.arguments.at(1)));
    } else {
        print(QStringLiteral("поле\tподпись\t%1\t%2\n").arg(request.arguments.at(0), request.arguments.at(1))
              + differences_text(fields, records[0], records[1]));
    }
    return fields.isEmpty() ? exit_status::done : exit_status::differs;
}

} // namespace

void print_error(const QString &text)
{
    write_to(stderr, QStringLiteral("zr57ctl: %1\n").arg(text));
}

int run_cli(const Cli_request &request)
{
    switch (request.command) {
    case Command::Show:
        return show(request);
    case Command::Diff:
        return diff(request);
    case Command::Write: {
        Settings_struct record;
        if (const QString error = load_with_changes(request, record); !error.isEmpty()) {
            print_error(error);
            return exit_status::bad_input;
        }
        if (const Field_desc *field = first_field_not_shown_exactly(record)) {
            print_error(not_shown_message(request.arguments.at(0), *field, record));
            return exit_status::bad_input;
        }
        record.Freq = 0; // never written: the image carries 0 there
        return run_ports(request, record);
    }
    default:
        return run_ports(request, {});
    }
}
