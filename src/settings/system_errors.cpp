#include "settings/system_errors.h"

#include <QtGlobal>

#include <cerrno>
#include <cstring>

namespace {

struct Reason {
    int code;
    const char *text;
};

// The reasons a file, a folder, a serial device or an output stream are met
// with in this program.
constexpr Reason reasons[] = {
    {EPERM, "операция не позволена"},
    {ENOENT, "нет такого файла или каталога"},
    {EINTR, "прервано сигналом"},
    {EIO, "ошибка ввода-вывода"},
    {ENXIO, "нет такого устройства или адреса"},
    {EBADF, "неверный дескриптор файла"},
    {EAGAIN, "ресурс временно недоступен"},
    {ENOMEM, "не хватает памяти"},
    {EACCES, "отказано в доступе"},
    {EBUSY, "устройство или ресурс занято"},
    {EEXIST, "файл уже существует"},
    {EXDEV, "ссылка между разными файловыми системами"},
    {ENODEV, "нет такого устройства"},
    {ENOTDIR, "не является каталогом"},
    {EISDIR, "это каталог"},
    {EINVAL, "недопустимый аргумент"},
    {ENFILE, "в системе открыто слишком много файлов"},
    {EMFILE, "открыто слишком много файлов"},
    {ENOTTY, "не терминал: устройство не поддерживает этой операции"},
    {ETXTBSY, "текстовый файл занят"},
    {EFBIG, "файл слишком велик"},
    {ENOSPC, "нет места на устройстве"},
    {ESPIPE, "недопустимое позиционирование"},
    {EROFS, "файловая система только для чтения"},
    {EMLINK, "слишком много ссылок"},
    {EPIPE, "канал закрыт читающей стороной"},
    {ENAMETOOLONG, "слишком длинное имя файла"},
#ifdef ELOOP
    {ELOOP, "слишком много уровней символьных ссылок"},
#endif
#ifdef EDQUOT
    {EDQUOT, "превышена дисковая квота"},
#endif
#ifdef ETIMEDOUT
    {ETIMEDOUT, "время ожидания истекло"},
#endif
};

} // namespace

QString system_error_text(int code)
{
#ifdef Q_OS_WIN
    // The system's own texts there follow the user's language already.
    return qt_error_string(code);
#else
    for (const Reason &reason : reasons)
        if (reason.code == code)
            return QString::fromUtf8(reason.text);
    return QStringLiteral("системная ошибка %1 (%2)").arg(code).arg(qt_error_string(code));
#endif
}
