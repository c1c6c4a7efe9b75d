/*
 * Supplies the wording the link shows to people. Each lookup goes through
 * QCoreApplication::translate in the context "link" at the moment of the call, so the text follows
 * the translator installed then and otherwise stays the Russian source. The message functions
 * return whole texts for boxes, while fault_text turns a LinkFault into a reason, borrowing a box
 * message where one fits and adding a reply code for two of the faults. No state is kept between
 * calls.
 */
#include "link/link_texts.h"

#include <QCoreApplication>

namespace link_text {

QString link_error()
{
    return QCoreApplication::translate("link", "Ошибка связи");
}

QString notice()
{
    return QCoreApplication::translate("link", "Сообщение");
}

QString attention()
{
    return QCoreApplication::translate("link", "Внимание!");
}

QString no_answer()
{
    return QCoreApplication::translate("link", "Нет ответа от модуля UX40");
}

QString mode_unsupported()
{
    return QCoreApplication::translate("link", "Режим работы не поддерживается модулем UX40");
}

QString module_not_found()
{
    return QCoreApplication::translate("link", "Модуль ЖР57 не обнаружен.");
}

QString written()
{
    return QCoreApplication::translate("link", "Параметры успешно переданы в модуль ЖР57");
}

QString unfit_reply(LinkOp op)
{
    switch (op) {
    case LinkOp::Write:
        return QCoreApplication::translate(
            "link", "Настройки отправлены, подтверждение не получено: ответ модуля UX40 не подходит к запросу");
    case LinkOp::Reset:
        return QCoreApplication::translate(
            "link", "Запрос сброса отправлен, подтверждение не получено: ответ модуля UX40 не подходит к запросу");
    case LinkOp::Store:
        return QCoreApplication::translate(
            "link", "Запрос сохранения отправлен, подтверждение не получено: ответ модуля UX40 не подходит к запросу");
    // Connect, Disconnect, Poll and Read share this general text, as would a new operation without
    // a case of its own.
    default:
        return QCoreApplication::translate("link", "Ответ модуля UX40 не подходит к запросу");
    }
}

QString echo()
{
    return QCoreApplication::translate("link", "Линия возвращает посланные байты: модуль UX40 не отвечает");
}

QString ask_write()
{
    return QCoreApplication::translate("link", "Выполнить передачу параметров в модуль ЖР57?");
}

QString ask_reset()
{
    return QCoreApplication::translate("link", "Выполнить сброс модуля ЖР57?");
}

// The line feed and carriage return, with a blank on each side, are the
// original's.
QString ask_store()
{
    return QCoreApplication::translate("link",
                                       "Сохранить текущие настроки модуля ЖР57 \n\r в энергонезависимой памяти?");
}

namespace {

// "C4h", as the exchange log writes codes.
QString code_text(std::uint32_t code)
{
    // Pads to at least two hexadecimal digits, so 5 gives "05h". The suffix is added after toUpper
    // and therefore stays a small letter: 0xC4 becomes "c4", "C4", then "C4h".
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper() + QLatin1Char('h');
}

} // namespace

// Reads code for AdapterError and Refused alone, and detail for PortFailed alone; for other faults
// both are ignored.
QString fault_text(LinkFault fault, std::uint8_t code, const QString &detail)
{
    switch (fault) {
    case LinkFault::None:
        return {};
    case LinkFault::AskedFor:
        return QCoreApplication::translate("link", "соединение завершено");
    case LinkFault::Closed:
        return QCoreApplication::translate("link", "порт закрыт");
    case LinkFault::NoAnswer:
        return no_answer();
    case LinkFault::PortFailed:
        return detail.isEmpty() ? QCoreApplication::translate("link", "порт отказал") : detail;
    case LinkFault::ModeUnsupported:
        return mode_unsupported();
    case LinkFault::ModuleNotFound:
        return module_not_found();
    case LinkFault::AdapterError:
        // The top bit is set before formatting, so 0x44 and 0xC4 both show as "C4h". Refused below
        // shows its code unchanged.
        return QCoreApplication::translate("link", "модуль UX40 ответил ошибкой %1").arg(code_text(code | 0x80u));
    case LinkFault::BadReply:
        return QCoreApplication::translate("link", "ответ модуля UX40 неполон или не подходит к запросу");
    case LinkFault::Echo:
        return echo();
    case LinkFault::Refused:
        return QCoreApplication::translate("link", "модуль не принял запись (ответ %1)").arg(code_text(code));
    }
    // Reached only by a value outside the cases above; it reads like LinkFault::None.
    return {};
}

} // namespace link_text
