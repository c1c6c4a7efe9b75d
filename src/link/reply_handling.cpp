// What each reply leads to. The next step of a chain follows from the reply
// itself and discon_request alone.
#include "link/module_link.h"

#include <QString>

#include <algorithm>

// The frequency polled on its own is the word the image keeps at that offset;
// a write sends the whole image.
static_assert(address::freq == image_offset::Freq);
static_assert(req_write_image_head[3] == Settings_buf_size);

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
            report(QStringLiteral("Параметры успешно переданы в модуль ЖР57"), QStringLiteral("Сообщение"));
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
        report(QStringLiteral("Режим работы не поддерживается модулем UX40"), QStringLiteral("Ошибка связи"));
    } else if (rx_buf[0] == reply::error_module) {
        // The mode reply that follows closes the connection, possibly while
        // the message is still open.
        send(req_mode_28);
        discon_request = 1;
        report(QStringLiteral("Модуль ЖР57 не обнаружен."), QStringLiteral("Ошибка связи"));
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
        Version = read_le16(&rx_buf[reply::read_data]);
        Window.out_data_version();
        break;
    case address::freq:
        Settings.Freq = read_le16(&rx_buf[reply::read_data]);
        Window.Image_flash_visible(false);
        Window.out_data_freq();
        break;
    case address::chunk_00:
        param_index = 0;
        take_chunk(req_read_00[3]);
        send(req_read_10);
        break;
    case address::chunk_10:
        take_chunk(req_read_10[3]);
        send(req_read_20);
        break;
    case address::chunk_20:
        take_chunk(req_read_20[3]);
        // While a confirmed write waits to be sent, the window keeps what it
        // will send; the read ends unseen.
        if (command != code::write) {
            Data_in_struct(Settings, param_buf.data());
            Window.Data_out_form();
        }
        break;
    default:
        break;
    }
}

// Appends the `count` data bytes of a read reply to param_buf at param_index.
// A chunk that arrives out of its chain never writes past the end of
// param_buf: what does not fit is dropped.
void ModuleLink::take_chunk(std::size_t count)
{
    for (std::size_t i = 0; i < count && param_index < param_buf.size(); ++i) {
        param_buf[param_index] = rx_buf[reply::read_data + i];
        ++param_index;
    }
}

// Built at the moment of sending, from the image that N7Click has taken.
void ModuleLink::send_req_write_image()
{
    Frame<req_write_image_length> frame{};
    std::uint8_t *end = std::copy(req_write_image_head.begin(), req_write_image_head.end(), frame.data());
    end = std::copy(write_buf.begin(), write_buf.end(), end);
    *end = 0x00;
    send(frame);
}
