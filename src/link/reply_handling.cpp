// What each reply leads to. The next step of a chain follows from the reply
// itself and discon_request alone; a reply is used only when it answers the
// request outstanding, whole (ux40_replies.h).
#include "link/module_link.h"

#include "link/link_texts.h"

#include <QString>

#include <algorithm>

// The frequency polled on its own is the word the image keeps at that offset;
// a write sends the whole image.
static_assert(address::freq == image_offset::Freq);
static_assert(req_write_image_head[3] == Settings_buf_size);

void ModuleLink::Handle_reply()
{
    const Frame_bytes received{rx_buf.data(), static_cast<std::size_t>(std::clamp(reply_length_, 0, rx_buf_size))};
    const ReplyFit fit = reply_fit(received, {request_.data(), request_length_});
    if (fit == ReplyFit::Echo) {
        echoed();
        return;
    }
    if (fit != ReplyFit::Answer) {
        unfit_reply(fit);
        return;
    }
    first_request_ = false;
    ask_again_ = false;

    Reply_outcome outcome;
    switch (reply_kind(received)) {
    case ReplyKind::Error:
        handle_error_reply(received, outcome);
        break;
    case ReplyKind::Mode:
        handle_mode_reply(received);
        break;
    case ReplyKind::ModuleFound:
        Status_connect();
        send(req_version);
        break;
    case ReplyKind::Write:
        handle_write_reply(received, outcome);
        break;
    case ReplyKind::Read:
        handle_read_reply(received);
        break;
    case ReplyKind::Empty:
    case ReplyKind::Unknown:
        break; // ignored
    }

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
        report(outcome.box, outcome.message());
}

// The reply stopped short of what its request and its first byte require,
// or answers another request: nothing of it is used. A module command ends
// with a message that says so, and for a command whose frame went out that
// it may have reached the module; the handshake ends at its deadline, as
// after any reply it cannot go on from; a poll is no reading (a reply cut
// short puts its lamp out as after its reply, another reply leaves it lit as
// it always has); a closing reply cut short closes the port all the same,
// and a reply to something else leaves the closing exchange undone.
void ModuleLink::unfit_reply(ReplyFit fit)
{
    if (drop_stale_reply() || !op_active_)
        return;
    switch (op_) {
    case LinkOp::Connect:
        if (discon_request && fit == ReplyFit::Short) {
            end_connection(closing_fault());
        } else {
            handshake_fault_ = LinkFault::BadReply;
            handshake_code_ = 0;
        }
        break;
    case LinkOp::Disconnect:
        if (fit == ReplyFit::Short)
            end_connection(closing_fault());
        else
            end_op(LinkEvent::Kind::Failed, LinkFault::BadReply);
        break;
    case LinkOp::Poll:
        if (fit == ReplyFit::Short)
            Window.Image_flash_visible(false);
        end_op(LinkEvent::Kind::Failed, LinkFault::BadReply);
        break;
    case LinkOp::Read:
    case LinkOp::Write:
    case LinkOp::Reset:
    case LinkOp::Store: {
        const LinkOp op = op_;
        end_op(LinkEvent::Kind::Failed, LinkFault::BadReply);
        report(Box::Error, link_text::unfit_reply(op));
        break;
    }
    }
}

// The line sent back what it was sent: no adapter answers there.
void ModuleLink::echoed()
{
    end_connection(LinkFault::Echo);
    report(Box::Error, link_text::echo());
}

bool ModuleLink::drop_stale_reply()
{
    if (!drops_stale_replies_ || !first_request_ || ask_again_ || discon_request || !op_active_
        || op_ != LinkOp::Connect)
        return false;
    // The request stays outstanding, its time-out counting afresh.
    ask_again_ = true;
    answer_timeout = answer_timeout_limit;
    answer_wait = 1;
    rx_pause = rx_pause_ticks;
    rx_count = 0;
    rx_enable = 1;
    return true;
}

void ModuleLink::handle_error_reply(Frame_bytes reply, Reply_outcome &outcome)
{
    const std::uint8_t error = error_code(reply);
    rx_buf[0] = error; // the flag cleared in the buffer, as the window always did
    if (error == reply::error_mode) {
        end_connection(LinkFault::ModeUnsupported);
        outcome.message = link_text::mode_unsupported;
    } else if (error == reply::error_module) {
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
    } else {
        // Other adapter errors end a running chain and nothing more.
        outcome.fault = LinkFault::AdapterError;
        outcome.code = error;
    }
}

void ModuleLink::handle_mode_reply(Frame_bytes reply)
{
    if (reply[1] == req_mode_20[1]) {
        send(req_find_module);
    } else if (reply[1] == req_mode_28[1]) {
        if (discon_request)
            end_connection(closing_fault());
        else
            send(req_mode_20);
    }
}

// Writes, resets and stores alike. The message comes for every write reply
// that says done; only a command of the module ends with it, or is refused.
void ModuleLink::handle_write_reply(Frame_bytes reply, Reply_outcome &outcome)
{
    const bool module_command = running(LinkOp::Write) || running(LinkOp::Reset) || running(LinkOp::Store);
    const std::uint8_t status = write_status(reply);
    if (status == 0x00) {
        if (module_command)
            end_op(LinkEvent::Kind::Done);
        outcome.message = link_text::written;
        outcome.box = Box::Notice;
    } else if (module_command) {
        outcome.fault = LinkFault::Refused;
        outcome.code = status;
    }
}

void ModuleLink::handle_read_reply(Frame_bytes reply)
{
    switch (read_address(reply)) {
    case address::version:
        Version = reply_word(reply);
        Window.out_data_version();
        if (handshake_wait && connect_flag) {
            // The module is found and its version read: connected.
            handshake_wait = 0;
            if (op_ == LinkOp::Connect)
                op_active_ = false;
            if (!listeners_.empty())
                emit_event({LinkEvent::Kind::Connected, LinkOp::Connect, LinkFault::None, 0, Version});
        }
        break;
    case address::freq:
        Settings.Freq = reply_word(reply);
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
        if (running(LinkOp::Read))
            end_op(LinkEvent::Kind::SettingsRead, LinkFault::None, 0, 0, param_buf);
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
