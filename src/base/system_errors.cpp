/*
 * Turns an errno code into a sentence in the program's language. Off Windows, reason_of() picks a
 * Russian literal for the code and system_error_text() looks up its translation at the moment of
 * the call, so the text follows the translators installed then. A code without a literal goes
 * through a general sentence that carries the number and the system's own text. On Windows the
 * table is not compiled at all and the system's text is returned directly.
 */
#include "base/system_errors.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <cerrno>

#ifndef Q_OS_WIN
namespace {

// The reasons a file, a folder, a serial device or an output stream are met
// with in this program; null for another code.
const char *reason_of(int code)
{
    // QT_TRANSLATE_NOOP leaves the literal as it is and only marks it for the translation tools.
    // Its context, "system_errors", has to be the one that system_error_text() passes to
    // translate(), or the lookup finds nothing and the Russian text is shown in every language.
    switch (code) {
    case EPERM:
        return QT_TRANSLATE_NOOP("system_errors", "операция не позволена");
    case ENOENT:
        return QT_TRANSLATE_NOOP("system_errors", "нет такого файла или каталога");
    case EINTR:
        return QT_TRANSLATE_NOOP("system_errors", "прервано сигналом");
    case EIO:
        return QT_TRANSLATE_NOOP("system_errors", "ошибка ввода-вывода");
    case ENXIO:
        return QT_TRANSLATE_NOOP("system_errors", "нет такого устройства или адреса");
    case EBADF:
        return QT_TRANSLATE_NOOP("system_errors", "неверный дескриптор файла");
    // Linux gives EWOULDBLOCK the same value, so a case of its own beside this one would not
    // compile there.
    case EAGAIN:
        return QT_TRANSLATE_NOOP("system_errors", "ресурс временно недоступен");
    case ENOMEM:
        return QT_TRANSLATE_NOOP("system_errors", "не хватает памяти");
    case EACCES:
        return QT_TRANSLATE_NOOP("system_errors", "отказано в доступе");
    case EBUSY:
        return QT_TRANSLATE_NOOP("system_errors", "устройство или ресурс заняты");
    case EEXIST:
        return QT_TRANSLATE_NOOP("system_errors", "файл уже существует");
    case EXDEV:
        return QT_TRANSLATE_NOOP("system_errors", "ссылка между разными файловыми системами");
    case ENODEV:
        return QT_TRANSLATE_NOOP("system_errors", "нет такого устройства");
    case ENOTDIR:
        return QT_TRANSLATE_NOOP("system_errors", "не является каталогом");
    case EISDIR:
        return QT_TRANSLATE_NOOP("system_errors", "это каталог");
    case EINVAL:
        return QT_TRANSLATE_NOOP("system_errors", "недопустимый аргумент");
    case ENFILE:
        return QT_TRANSLATE_NOOP("system_errors", "в системе открыто слишком много файлов");
    case EMFILE:
        return QT_TRANSLATE_NOOP("system_errors", "открыто слишком много файлов");
    case ENOTTY:
        return QT_TRANSLATE_NOOP("system_errors", "не терминал: устройство не поддерживает этой операции");
    case ETXTBSY:
        return QT_TRANSLATE_NOOP("system_errors", "текстовый файл занят");
    case EFBIG:
        return QT_TRANSLATE_NOOP("system_errors", "файл слишком велик");
    case ENOSPC:
        return QT_TRANSLATE_NOOP("system_errors", "нет места на устройстве");
    case ESPIPE:
        return QT_TRANSLATE_NOOP("system_errors", "недопустимое позиционирование");
    case EROFS:
        return QT_TRANSLATE_NOOP("system_errors", "файловая система только для чтения");
    case EMLINK:
        return QT_TRANSLATE_NOOP("system_errors", "слишком много ссылок");
    case EPIPE:
        return QT_TRANSLATE_NOOP("system_errors", "канал закрыт читающей стороной");
    case ENAMETOOLONG:
        return QT_TRANSLATE_NOOP("system_errors", "слишком длинное имя файла");
#ifdef ELOOP
    case ELOOP:
        return QT_TRANSLATE_NOOP("system_errors", "слишком много уровней символьных ссылок");
#endif
#ifdef EDQUOT
    case EDQUOT:
        return QT_TRANSLATE_NOOP("system_errors", "превышена дисковая квота");
#endif
#ifdef ETIMEDOUT
    case ETIMEDOUT:
        return QT_TRANSLATE_NOOP("system_errors", "время ожидания истекло");
#endif
    default:
        break;
    }
    // Null sends system_error_text() to its general sentence, so a new code works without a case
    // here, only with a less uniform text.
    return nullptr;
}

} // namespace
#endif

QString system_error_text(int code)
{
#ifdef Q_OS_WIN
    // The system's own texts there follow the user's language already.
    return qt_error_string(code);
#else
    if (const char *reason = reason_of(code))
        return QCoreApplication::translate("system_errors", reason);
    // Each arg() fills the lowest placeholder left, so the number must come first and the text
    // second. EPROTO, 71 on Linux, has no case above and gives "системная ошибка 71 (...)" with
    // the system's text in the brackets.
    return QCoreApplication::translate("system_errors", "системная ошибка %1 (%2)")
        .arg(code)
        .arg(qt_error_string(code));
#endif
}
