/*
 * Fills a settings record from a file or standard input, applies the --set changes to it, and
 * words the message for a value the window cannot show. The loaders return an empty string on
 * success and the message otherwise. load_with_changes stops at the first failure, and the record
 * may then already hold the file's values and the earlier changes, so use it only after an empty
 * return.
 */
#include "cli/settings_source.h"

#include "cli/cli_texts.h"
#include "cli/typed_value.h"
#include "settings/settings_file.h"
#include "settings/common_texts.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace cli {

namespace {

// "-": a settings file on standard input (the first 41 bytes count, as
// of a file).
QString load_from_stdin(Settings_struct &record)
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return QCoreApplication::translate("zr57ctl", "-: %1 (стандартный ввод не читается)")
            .arg(common_text::cannot_open());
    const QByteArray bytes = in.readAll();
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    // The size is tested first so that the check never reads past a short input. Bytes beyond
    // Settings_file_size are ignored.
    if (static_cast<std::size_t>(bytes.size()) < Settings_file_size || !settings_file_intact(data, Settings_file_size))
        return QStringLiteral("-: %1").arg(common_text::damaged());
    Data_in_struct(record, data);
    return {};
}

} // namespace

QString load_settings(const QString &path, Settings_struct &record)
{
    if (path == QLatin1String("-"))
        return load_from_stdin(record);
    QString reason;
    switch (read_settings_file(path, record, &reason)) {
    case Open_result::Cannot_open:
        return QStringLiteral("%1: %2").arg(path, with_note(common_text::cannot_open(), reason));
    case Open_result::Damaged:
        return QStringLiteral("%1: %2").arg(path, common_text::damaged());
    case Open_result::Loaded:
        break;
    }
    return {};
}

QString load_with_changes(const Cli_request &request, Settings_struct &record)
{
    // The request must carry at least one argument, since at(0) does not check for the caller.
    if (QString error = load_settings(request.arguments.at(0), record); !error.isEmpty())
        return error;
    // Changes apply in the order given, so the last of two for the same field wins.
    for (const QString &set : request.sets)
        if (QString error = apply_setting(record, set); !error.isEmpty())
            return error;
    return {};
}

QString not_shown_message(const QString &source, const Field_desc &field, const Settings_struct &record)
{
    const QString shown = shown_text(field, record);
    const QString why = field.kind == Field_kind::Number
                            ? QString::fromUtf8(field.message)
                            : QCoreApplication::translate("zr57ctl", "окно не может показать это значение.");
    return QCoreApplication::translate("zr57ctl", "%1: %2: %3 (в файле %4, окно показало бы «%5»)")
        .arg(source, field_title(field), why)
        .arg(field.get(record))
        .arg(shown);
}

} // namespace cli
