// What each reply leads to. The next step of a chain follows from the reply
// itself and discon_request alone.
#include "link/module_link.h"

#include <QString>

namespace {

std::uint32_t low_first(std::uint8_t low, std::uint8_t high)
{
    return std::uint32_t{low} + 256u * std::uint32_t{high};
}

} // namespace

void ModuleLink::Handle_reply()
{
    const std::uint8_t kind = rx_buf[0];
    if (kind & reply::error_flag) {
        handle_error_reply();
    } else if (kind == reply::mode) {
        handle_mode_reply();
    } else if (kind == reply::module_found) {
        Status_connect();
        send(req_version);
    } else if (kind == reply::write) {
        // Writes, resets and saves alike.
        if (rx_buf[2] == 0x00)
            Window.Message(QStringLiteral("Параметры успешно переданы в модуль ЖР57"), QStringLiteral("Сообщение"));
    } else if (kind == reply::read) {
        handle_read_reply();
    }
    // Any other reply is ignored.
}

void ModuleLink::handle_error_reply()
{
    rx_buf[0] &= static_cast<std::uint8_t>(~reply::error_flag);
    if (rx_buf[0] == reply::error_mode) {
        Status_no_connect();
        Window.Message(QStringLiteral("Режим работы не поддерживается модулем UX40"), QStringLiteral("Ошибка связи"));
    } else if (rx_buf[0] == reply::error_module) {
        // The mode reply that follows closes the connection, possibly while
        // the message is still open.
        send(req_mode_28);
        discon_request = 1;
        Window.Message(QStringLiteral("Модуль ЖР57 не обнаружен."), QStringLiteral("Ошибка связи"));
    }
    // Other adapter errors end a running chain and nothing more.
}

void ModuleLink::handle_mode_reply()
{
    if (rx_buf[1] == req_mode_20[1]) {
        send(req_find_module);
    } else if (rx_buf[1] == req_mode_28[1]) {
        if (discon_request)
            Status_no_connect();
        else
            send(req_mode_20);
    }
}

void ModuleLink::handle_read_reply()
{
    switch (rx_buf[2]) {
    case address::version:
        Version = low_first(rx_buf[4], rx_buf[5]);
        Window.out_data_version();
        break;
    case address::freq:
        Settings.Freq = low_first(rx_buf[4], rx_buf[5]);
        Window.Image_flash_visible(false);
        Window.out_data_freq();
        break;
    case address::chunk_00:
        if (command != code::write)
            param_index = 0;
        take_chunk(4, 19);
        send(req_read_10);
        break;
    case address::chunk_10:
        take_chunk(4, 19);
        send(req_read_20);
        break;
    case address::chunk_20:
        take_chunk(4, 11);
        if (command != code::write) {
            Data_in_struct(Settings, param_buf.data());
            Window.Data_out_form();
        }
        break;
    default:
        break;
    }
}

// Appends rx_buf[first..last] to param_buf at param_index. While a confirmed
// write waits to be sent, param_buf and param_index hold its image and the
// chunks of a read still running are dropped. A chunk that arrives out of its
// chain never writes past the end of param_buf: what does not fit is dropped.
void ModuleLink::take_chunk(std::size_t first, std::size_t last)
{
    if (command == code::write)
        return;
    for (std::size_t i = first; i <= last && param_index < param_buf.size(); ++i) {
        param_buf[param_index] = rx_buf[i];
        ++param_index;
    }
}

// Built at the moment of sending, from the image that N7Click has left in
// param_buf with param_index at 0.
void ModuleLink::send_req_write_image()
{
    std::array<std::uint8_t, req_write_image_length> frame{};
    std::size_t length = 0;
    for (std::uint8_t byte : req_write_image_head)
        frame[length++] = byte;
    while (param_index < param_buf.size()) {
        frame[length++] = param_buf[param_index];
        ++param_index;
    }
    frame[length++] = 0x00;
    Send_messages(frame.data(), static_cast<std::int32_t>(length));
}
