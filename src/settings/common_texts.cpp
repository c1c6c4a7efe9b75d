/*
 * Supplies fixed messages, looked up for translation under the context "common", and turns the
 * firmware version word into text. Both version forms start from version_text; one is then fitted
 * to an edit mask, the other trimmed.
 */
#include "settings/common_texts.h"

#include "settings/edit_mask.h"
#include "settings/field_rules.h"

#include <QCoreApplication>

namespace common_text {

QString file_error_caption()
{
    return QCoreApplication::translate("common", "Ошибка!");
}

QString cannot_open()
{
    return QCoreApplication::translate("common", "Файл не удается открыть.");
}

QString damaged()
{
    return QCoreApplication::translate("common", "Файл поврежден, загрузка данных не выполнена.");
}

QString cannot_save()
{
    return QCoreApplication::translate("common", "Файл не удается сохранить.");
}

bool version_has_can(std::uint32_t version)
{
    return (version & 1u) != 0;
}

QString version_shown(std::uint32_t version)
{
    // The mask turns the padding space into a zero: 101 becomes " 1.01" and is shown as "01.01".
    return fit_to_mask(EditMask::parse(QStringLiteral("99.99;1;0")), QString::fromStdString(version_text(version)));
}

QString version_plain(std::uint32_t version)
{
    return QString::fromStdString(version_text(version)).trimmed();
}

QString can_unsupported()
{
    return QCoreApplication::translate("common", "Интерфей CAN2.0B не поддерживается");
}

} // namespace common_text
