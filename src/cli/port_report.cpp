/*
 * Turns a session's outcome into what the user sees: text lines or one JSON object per port. A
 * report is copied out of the session, may then be marked failed by the caller, and is printed
 * last; the printing picks JSON or text first and then goes by status. Done text goes to standard
 * output unless that holds the settings file, while failures go to standard error. The text code
 * relies on the session's promise that a finished read, a dry run or a comparison has left a
 * record in the result. Monitor readings take a separate path, one line or object at a time.
 */
#include "cli/port_report.h"

#include "cli/output.h"
#include "cli/settings_report.h"
#include "settings/common_texts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>

namespace cli {

namespace {

// An empty string counts as not known, so the key stays in the object with null instead of "".
QJsonValue text_or_null(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// Only an absent value becomes null; a zero that was received stays 0. Widening to 64 bits keeps a
// large unsigned value such as 4294967295 from turning negative.
template <typename T>
QJsonValue number_or_null(const std::optional<T> &value)
{
    return value ? QJsonValue(static_cast<qint64>(*value)) : QJsonValue(QJsonValue::Null);
}

// Asked for: whether it was done; not asked for: null.
QJsonValue asked(bool asked_for, bool done)
{
    return asked_for ? QJsonValue(done) : QJsonValue(QJsonValue::Null);
}

// The first line already starts with the port, the indented hint does not; with several ports
// with_port completes the hint line.
QString failure_lines(const Port_report &report)
{
    QString text = QStringLiteral("%1: %2\n").arg(report.port, report.result.error);
    if (!report.result.hint.isEmpty())
        text += QStringLiteral("  %1\n").arg(report.result.hint);
    return text;
}

// The text for status Done, ending in a newline. A monitor gets an empty string, so its end adds
// no line.
QString done_text(const Port_report &report)
{
    const PortResult &r = report.result;
    switch (report.task) {
    case Task::Info: {
        const std::uint32_t version = r.version.value_or(0);
        // The three strings fill %1 to %3 in one call, which leaves %4 for the frequency.
        return QCoreApplication::translate("zr57ctl", "%1: версия ПО %2, CAN2.0B %3, измеренная частота %4\n")
            .arg(report.port, common_text::version_plain(version),
                 common_text::version_has_can(version) ? QCoreApplication::translate("zr57ctl", "поддерживается")
                                                       : QCoreApplication::translate("zr57ctl", "не поддерживается"))
            .arg(r.freq.value_or(0));
    }
    case Task::Read:
        // Tested before the general case, which would otherwise report a file named "-".
        if (report.file == QLatin1String("-"))
            return QCoreApplication::translate("zr57ctl", "%1: настройки прочитаны и выведены в стандартный вывод\n")
                .arg(report.port);
        if (!report.file.isEmpty())
            return QCoreApplication::translate("zr57ctl", "%1: настройки прочитаны и записаны в файл %2\n")
                .arg(report.port, report.file);
        // The record is there: the session leaves its read step as done only after storing it.
        return QCoreApplication::translate("zr57ctl", "%1: настройки прочитаны\n%2")
            .arg(report.port, settings_text(*r.read, r.version));
    case Task::Write: {
        // A dry run is Done only when nothing differs; with differences the session sets Differs
        // and print_report takes another branch.
        if (report.dry_run)
            return QCoreApplication::translate("zr57ctl", "%1: запись ничего не изменила бы\n").arg(report.port);
        QString text = QCoreApplication::translate("zr57ctl", "настройки записаны");
        // The request's flags are enough here, since a check or a store that was asked for and did
        // not succeed keeps the status from being Done.
        if (report.verify)
            text += QCoreApplication::translate("zr57ctl", ", проверены");
        if (report.store)
            text += QCoreApplication::translate("zr57ctl", ", сохранены в энергонезависимой памяти");
        return QStringLiteral("%1: %2\n").arg(report.port, text);
    }
    case Task::Reset:
        return QCoreApplication::translate("zr57ctl", "%1: модуль сброшен\n").arg(report.port);
    case Task::Store:
        return QCoreApplication::translate("zr57ctl", "%1: настройки сохранены в энергонезависимой памяти\n")
            .arg(report.port);
    case Task::Monitor:
        break;
    }
    return {};
}

} // namespace

// These words are the JSON values scripts compare with, so they are not translated. The switch has
// no default, which lets a compiler warn about a new status.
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
    case PortResult::Status::Unconfirmed:
        return QStringLiteral("unconfirmed");
    case PortResult::Status::Running:
        break;
    }
    return QStringLiteral("running");
}

Port_report report_of(const PortSession &session)
{
    // The values go in by position and must follow the order of the fields in Port_report: verify,
    // store and dry_run are all bool, so swapping them would still compile. The file starts empty
    // for the caller to fill in.
    return {session.port(),          session.plan().task,     session.plan().verify, session.plan().store,
            session.plan().dry_run, session.result(),         {}};
}

// Overrides whatever the session came to, even Done. The record read, the hint and the stage stay
// as they were, so the JSON can still carry the settings although the file is gone from it.
void fail_report(Port_report &report, const QString &code, const QString &message)
{
    report.result.status = PortResult::Status::Failed;
    report.result.error_code = code;
    report.result.error = message;
    report.file.clear();
}

// The common keys are put in first and the task's own after them. The task alone decides which
// keys appear, never the outcome, so a failed port has the same keys with null for what is
// unknown.
QJsonObject port_json(const Port_report &report)
{
    const PortResult &r = report.result;
    QJsonObject o{
        {QStringLiteral("port"), report.port},
        {QStringLiteral("device"), text_or_null(r.device)},
        {QStringLiteral("ok"), r.status == PortResult::Status::Done},
        {QStringLiteral("status"), status_name(r.status)},
        {QStringLiteral("error"), text_or_null(r.error_code)},
        {QStringLiteral("message"), text_or_null(r.error)},
        {QStringLiteral("hint"), text_or_null(r.hint)},
        {QStringLiteral("stage"), text_or_null(r.stage)},
        {QStringLiteral("version"),
         r.version ? QJsonValue(common_text::version_plain(*r.version)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("version_word"), number_or_null(r.version)},
        {QStringLiteral("can"),
         r.version ? QJsonValue(common_text::version_has_can(*r.version)) : QJsonValue(QJsonValue::Null)},
    };
    switch (report.task) {
    case Task::Info:
        o.insert(QStringLiteral("Freq"), number_or_null(r.freq));
        break;
    case Task::Read:
        // A default QJsonValue is null, so the key is kept when nothing was read.
        o.insert(QStringLiteral("settings"), r.read ? QJsonValue(settings_values_json(*r.read)) : QJsonValue());
        o.insert(QStringLiteral("shown"), r.read ? QJsonValue(settings_shown_json(*r.read)) : QJsonValue());
        o.insert(QStringLiteral("file"), text_or_null(report.file));
        break;
    case Task::Write: {
        o.insert(QStringLiteral("verified"), asked(report.verify, r.verified));
        o.insert(QStringLiteral("stored"), asked(report.store, r.store_done));
        // Stays null when nothing was read back to compare with, which tells that case from a
        // comparison that found no difference.
        QJsonValue differences;
        if (r.read)
            differences = differences_json(differing_fields(r.written, *r.read), r.written, *r.read);
        o.insert(QStringLiteral("differences"), differences);
        o.insert(QStringLiteral("dry_run"), report.dry_run);
        break;
    }
    case Task::Monitor:
        o.insert(QStringLiteral("Freq"), number_or_null(r.freq));
        o.insert(QStringLiteral("values"), r.values);
        break;
    case Task::Reset:
    case Task::Store:
        break;
    }
    return o;
}

namespace {

// With several ports, every line starts with its port: the lines of a
// port's report that do not yet (settings, differences, hints) get it.
QString with_port(const QString &text, const QString &port)
{
    const QString prefix = port + QStringLiteral(": ");
    QStringList lines = text.split(QLatin1Char('\n'));
    // Text ending in a newline splits into a last empty piece, which is left alone so that no bare
    // prefix trails the report. For port COM3, "COM3: a\n  b\n" becomes "COM3: a\nCOM3:   b\n"; an
    // empty line in the middle does get the prefix.
    for (qsizetype i = 0; i + 1 < lines.size() || (i < lines.size() && !lines.at(i).isEmpty()); ++i)
        if (!lines.at(i).startsWith(prefix))
            lines[i] = prefix + lines.at(i);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void print_report(const Cli_request &request, const Port_report &report)
{
    const PortResult &r = report.result;
    if (request.json) {
        // With -q only Done objects are dropped; a dry run that found changes has status Differs
        // and is still printed.
        if (!request.quiet || r.status != PortResult::Status::Done)
            print_json(port_json(report));
        return;
    }
    const bool several = request.ports.size() > 1;
    auto out = [&](const QString &text) { print(several ? with_port(text, report.port) : text); };
    auto err = [&](const QString &text) { print_to_stderr(several ? with_port(text, report.port) : text); };
    switch (r.status) {
    case PortResult::Status::Failed:
    case PortResult::Status::Unconfirmed:
        err(failure_lines(report));
        break;
    case PortResult::Status::Interrupted:
        if (report.task != Task::Monitor) // Ctrl+C is how a monitor ends
            err(failure_lines(report));
        break;
    // Both branches read the record without a test, because the session sets Differs only after
    // comparing one.
    case PortResult::Status::Differs: {
        if (report.dry_run) {
            // What a write would change: from what the module holds now to
            // what would be written.
            const QList<const Field_desc *> fields = differing_fields(*r.read, r.written);
            out(QCoreApplication::translate(
                    "zr57ctl", "%1: запись изменила бы (поле, подпись, сейчас в модуле, будет записано):\n%2")
                    .arg(report.port, differences_text(fields, *r.read, r.written)));
            break;
        }
        // The reverse order of the dry run: what was sent comes first, then what the module
        // returned. The arguments of differences_text must match the column names in the message.
        const QList<const Field_desc *> fields = differing_fields(r.written, *r.read);
        err(QCoreApplication::translate("zr57ctl", "%1: проверка: модуль хранит не то, что было записано "
                                                   "(поле, подпись, записано, прочитано):\n%2")
                .arg(report.port, differences_text(fields, r.written, *r.read)));
        break;
    }
    case PortResult::Status::Done:
        if (report.file == QLatin1String("-")) // standard output holds the file
            err(done_text(report));
        else if (!request.quiet)
            out(done_text(report));
        break;
    case PortResult::Status::Running:
        break;
    }
}

// JSON wins when both JSON and CSV are set. The time is the local clock at printing, with
// milliseconds, not a time sent by the module. The cast to qint64 is needed because QJsonValue has
// no constructor for an unsigned 32-bit number and the choice would be ambiguous.
void print_reading(const Cli_request &request, const QString &port, std::uint32_t freq)
{
    const QString time = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    if (request.json)
        print_json({{QStringLiteral("time"), time}, {QStringLiteral("port"), port}, {QStringLiteral("Freq"), qint64(freq)}});
    else if (request.csv)
        print(QStringLiteral("%1,%2,%3\n").arg(time, port).arg(freq));
    else
        print(QStringLiteral("%1\t%2\t%3\n").arg(time, port).arg(freq));
}

} // namespace cli
