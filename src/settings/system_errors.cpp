/*
 * Turns a system error number into text for the user. Outside Windows system_error_text asks
 * reason_of for a Russian text first and, for a code not listed there, falls back to a line with
 * the number and Qt's own text. On Windows the list is not compiled and Qt's text is returned
 * alone.
 */
#include "settings/system_errors.h"

#include <QtGlobal>

#include <cerrno>

#ifndef Q_OS_WIN
namespace {

// The reasons a file, a folder, a serial device or an output stream are met
// with in this program; null for another code.
const char *reason_of(int code)
{
    // Case values must differ: on Linux EWOULDBLOCK equals EAGAIN, so a second case for it would
    // not compile.
    switch (code) {
    case EPERM:
        return "операция не позволена";
    case ENOENT:
        return "нет такого файла или каталога";
    case EINTR:
        return "прервано сигналом";
    case EIO:
        return "ошибка ввода-вывода";
    case ENXIO:
        return "нет такого устройства или адреса";
    case EBADF:
        return "неверный дескриптор файла";
    case EAGAIN:
        return "ресурс временно недоступен";
    case ENOMEM:
        return "не хватает памяти";
    case EACCES:
        return "отказано в доступе";
    case EBUSY:
        return "устройство или ресурс занято";
    case EEXIST:
        return "файл уже существует";
    case EXDEV:
        return "ссылка между разными файловыми системами";
    case ENODEV:
        return "нет такого устройства";
    case ENOTDIR:
        return "не является каталогом";
    case EISDIR:
        return "это каталог";
    case EINVAL:
        return "недопустимый аргумент";
    case ENFILE:
        return "в системе открыто слишком много файлов";
    case EMFILE:
        return "открыто слишком много файлов";
    case ENOTTY:
        return "не терминал: устройство не поддерживает этой операции";
    case ETXTBSY:
        return "текстовый файл занят";
    case EFBIG:
        return "файл слишком велик";
    case ENOSPC:
        return "нет места на устройстве";
    case ESPIPE:
        return "недопустимое позиционирование";
    case EROFS:
        return "файловая система только для чтения";
    case EMLINK:
        return "слишком много ссылок";
    case EPIPE:
        return "канал закрыт читающей стороной";
    case ENAMETOOLONG:
        return "слишком длинное имя файла";
#ifdef ELOOP
    // Under #ifdef because a platform without the macro could not compile the case.
    case ELOOP:
        return "слишком много уровней символьных ссылок";
#endif
#ifdef EDQUOT
    case EDQUOT:
        return "превышена дисковая квота";
#endif
#ifdef ETIMEDOUT
    case ETIMEDOUT:
        return "время ожидания истекло";
#endif
    default:
        break;
    }
    // Null rather than an empty text, so the caller can tell an unlisted code and use its
    // fallback.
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
        return QString::fromUtf8(reason);
    // The number is filled in first, then Qt's text, so a percent sign in that text is not taken
    // for a marker. Code 200 begins «системная ошибка 200».
    return QStringLiteral("системная ошибка %1 (%2)").arg(code).arg(qt_error_string(code));
#endif
}
