// What each reply leads to. The next step of a chain follows from the reply
// itself and discon_request alone; a reply is used only when it is whole.
#include "link/module_link.h"

#include "link/link_texts.h"

#include <QString>

#include <algorithm>

// The frequency polled on its own is the word the image keeps at that offset;
// a write sends the whole image.
static_assert(address::freq == image_offset::Freq);
static_assert(req_write_image_head[3] == Settings_buf_size);

std::int32_t ModuleLink::reply_length_needed(std::span<const std::uint8_t> reply,
                                             std::span<const std::uint8_t> request)
{
    if (reply.empty() || (reply[0] & reply::error_flag))
        return 1;
    switch (reply[0]) {
    case reply::mode:
    case reply::module_found:
    case reply::write:
        return 3;
    case reply::read:
        break;
    default:
        return 1; // ignored whatever it holds
    }
    // A read reply: its head, then as many bytes as were asked for.
    constexpr auto head = static_cast<std::int32_t>(reply::read_data);
    const bool asked = request.size() >= 4 && request[0] == reply::read;
    if (reply.size() < 3)
        return asked ? head + request[3] : head + 1;
    const std::uint8_t at = reply[2];
    if (asked && request[2] == at)
        return head + request[3];
    switch (at) {
    case address::version:
        return head + req_version[3];
    case address::freq:
        return head + req_freq[3];
    case address::chunk_00:
        return head + req_read_00[3];
    case address::chunk_10:
        return head + req_read_10[3];
    case address::chunk_20:
        return head + req_read_20[3];
    default:
        return 3; // ignored whatever it holds
    }
}

void ModuleLink::Handle_reply()
{
    const std::span<const std::uint8_t> received{rx_buf.data(),
                                                 static_cast<std::size_t>(std::clamp(reply_length_, 0, rx_buf_size))};
    if (reply_length_ < reply_length_needed(received, {request_.data(), request_length_})) {
        short_reply();
        return;
    }

    Reply_outcome outcome;
    const std::uint8_t kind = rx_buf[0];
    if (kind & reply::error_flag) {
        handle_error_reply(outcome);
    } else if (kind == reply::mode) {
        handle_mode_reply();
    } else if (kind == reply::module_found) {
        Status_connect();
        send(req_version);
    } else if (kind == reply::write) {
        handle_write_reply(outcome);
    } else if (kind == reply::read) {
        handle_read_reply();
    }
    // Any other reply is ignored.

    // A reply that neither ended its operation nor went on with it: the
    // operation has come to an end without its result. The handshake has a
    // deadline of its own and keeps the reason for it.
    if (!rx_enable && op_active_) {
        if (op_ != LinkOp::Connect) {
            end_op(LinkEvent::Kind::Failed, outcome.fault, outcome.code);
        } else if (handshake_wait) {
            handshake_fault_ = outcome.fault;
            handshake_code_ = outcome.code;
        }
    }
    if (outcome.message)
        report(outcome.message(), outcome.caption());
}

// The reply stopped short of what its request and its first byte require:
// nothing of it is used. A module command ends with a message; the handshake
// ends at its deadline, as after any reply it cannot go on from; a poll is no
// reading (its lamp goes out as after its reply); the closing exchange closes
// the port all the same.
void ModuleLink::short_reply()
{
    if (!op_active_)
        return;
    switch (op_) {
    case LinkOp::Connect:
        if (discon_request) {
            end_connection(closing_fault());
        } else {
            handshake_fault_ = LinkFault::BadReply;
            handshake_code_ = 0;
        }
        break;
    case LinkOp::Disconnect:
        end_connection(closing_fault());
        break;
    case LinkOp::Poll:
        Window.Image_flash_visible(false);
        end_op(LinkEvent::Kind::Failed, LinkFault::BadReply);
        break;
    case LinkOp::Read:
    case LinkOp::Write:
    case LinkOp::Reset:
    case LinkOp::Store:
        end_op(LinkEvent::Kind::Failed, LinkFault::BadReply);
        report(link_text::short_reply(), link_text::link_error());
        break;
    }
}

void ModuleLink::handle_error_reply(Reply_outcome &outcome)
{
    rx_buf[0] &= static_cast<std::uint8_t>(~reply::error_flag);
    if (rx_buf[0] == reply::error_mode) {
        end_connection(LinkFault::ModeUnsupported);
        outcome.message = link_text::mode_unsupported;
        outcome.caption = link_text::link_error;
    } else if (rx_buf[0] == reply::error_module) {
        // The mode reply that follows closes the connection, possibly while
        // the message is still open. An operation the adapter answered so
        // gives way to that closing exchange.
        if (op_active_ && op_ != LinkOp::Connect && op_ != LinkOp::Disconnect) {
            end_op(LinkEvent::Kind::Failed, LinkFault::ModuleNotFound);
            begin_op(LinkOp::Disconnect);
        }
        module_missing_ = true;
        send(req_mode_28);
        discon_request = 1;
        outcome.message = link_text::module_not_found;
        outcome.caption = link_text::link_error;
    } else {
        // Other adapter errors end a running chain and nothing more.
        outcome.fault = LinkFault::AdapterError;
        outcome.code = rx_buf[0];
    }
}

void ModuleLink::handle_mode_reply()
{
    if (rx_buf[1] == req_mode_20[1]) {
        send(req_find_module);
    } else if (rx_buf[1] == req_mode_28[1]) {
        if (discon_request)
            end_connection(closing_fault());
        else
            send(req_mode_20);
    }
}

// Writes, resets and stores alike. The message comes for every write reply
// that says done; only a command of the module ends with it, or is refused.
void ModuleLink::handle_write_reply(Reply_outcome &outcome)
{
    const bool module_command = running(LinkOp::Write) || running(LinkOp::Reset) || running(LinkOp::Store);
    if (rx_buf[2] == 0x00) {
        if (module_command)
            end_op(LinkEvent::Kind::Done);
        outcome.message = link_text::written;
        outcome.caption = link_text::notice;
    } else if (module_command) {
        outcome.fault = LinkFault::Refused;
        outcome.code = rx_buf[2];
    }
}

void ModuleLink::handle_read_reply()
{
    // A chunk that does not answer the read's own request still goes into
    // param_buf and the chain, as the window has always taken it, but what
    // the Read then ends with is no reading of the module.
    const std::uint8_t at = rx_buf[2];
    if (request_length_ < 3 || request_[0] != reply::read || request_[2] != at)
        read_in_chain_ = false;
    switch (at) {
    case address::version:
        Version = read_le16(&rx_buf[reply::read_data]);
        Window.out_data_version();
        if (handshake_wait && connect_flag) {
            // The module is found and its version read: connected. A
            // version that answered another request (a poll) leaves that
            // request's operation to end as unused.
            handshake_wait = 0;
            if (op_ == LinkOp::Connect)
                op_active_ = false;
            if (!listeners_.empty())
                emit_event({LinkEvent::Kind::Connected, LinkOp::Connect, LinkFault::None, 0, Version});
        }
        break;
    case address::freq:
        Settings.Freq = read_le16(&rx_buf[reply::read_data]);
        Window.Image_flash_visible(false);
        Window.out_data_freq();
        if (running(LinkOp::Poll))
            end_op(LinkEvent::Kind::Frequency, LinkFault::None, 0, Settings.Freq);
        else if (!listeners_.empty())
            emit_event({LinkEvent::Kind::Frequency, LinkOp::Poll, LinkFault::None, 0, Settings.Freq, {}, {},
                        PortProblem::Other});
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
        if (running(LinkOp::Read)) {
            if (read_in_chain_)
                end_op(LinkEvent::Kind::SettingsRead, LinkFault::None, 0, 0, param_buf);
            else
                end_op(LinkEvent::Kind::Failed, LinkFault::BadReply);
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
