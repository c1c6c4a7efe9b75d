#include "link/link_texts.h"

namespace link_text {

QString link_error()
{
    return QStringLiteral("Ошибка связи");
}

QString notice()
{
    return QStringLiteral("Сообщение");
}

QString attention()
{
    return QStringLiteral("Внимание!");
}

QString no_answer()
{
    return QStringLiteral("Нет ответа от модуля UX40");
}

QString mode_unsupported()
{
    return QStringLiteral("Режим работы не поддерживается модулем UX40");
}

QString module_not_found()
{
    return QStringLiteral("Модуль ЖР57 не обнаружен.");
}

QString written()
{
    return QStringLiteral("Параметры успешно переданы в модуль ЖР57");
}

QString short_reply()
{
    return QStringLiteral("Неполный ответ модуля UX40");
}

QString ask_write()
{
    return QStringLiteral("Выполнить передачу параметров в модуль ЖР57?");
}

QString ask_reset()
{
    return QStringLiteral("Выполнить сброс модуля ЖР57?");
}

// The line feed and carriage return, with a blank on each side, are the
// original's.
QString ask_store()
{
    return QStringLiteral("Сохранить текущие настроки модуля ЖР57 \n\r в энергонезависимой памяти?");
}

namespace {

// "C4h", as the exchange log writes codes.
QString code_text(std::uint32_t code)
{
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper() + QLatin1Char('h');
}

} // namespace

QString fault_text(LinkFault fault, std::uint8_t code, const QString &detail)
{
    switch (fault) {
    case LinkFault::None:
        return {};
    case LinkFault::AskedFor:
        return QStringLiteral("соединение завершено");
    case LinkFault::Closed:
        return QStringLiteral("порт закрыт");
    case LinkFault::NoAnswer:
        return no_answer();
    case LinkFault::PortFailed:
        return detail.isEmpty() ? QStringLiteral("порт отказал") : detail;
    case LinkFault::ModeUnsupported:
        return mode_unsupported();
    case LinkFault::ModuleNotFound:
        return module_not_found();
    case LinkFault::AdapterError:
        return QStringLiteral("модуль UX40 ответил ошибкой %1").arg(code_text(code | 0x80u));
    case LinkFault::BadReply:
        return QStringLiteral("ответ модуля UX40 неполон или не подходит к запросу");
    case LinkFault::Refused:
        return QStringLiteral("модуль не принял запись (ответ %1)").arg(code_text(code));
    }
    return {};
}

} // namespace link_text
