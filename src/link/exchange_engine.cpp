// The exchange engine: one request at a time, replies ended by silence.
#include "link/module_link.h"

#include "link/link_texts.h"

#include <QString>

#include <algorithm>

#include <vector>

// Every frame goes out here. The reply is awaited from now on: the time-out
// counts until its first byte, the silence after its last byte ends it.
void ModuleLink::Send_messages(const std::uint8_t *frame, std::int32_t length)
{
    for (std::int32_t i = 0; i < length; ++i)
        VaComm1.WriteChar(frame[i]);
    request_length_ = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)), request_.size());
    std::copy_n(frame, request_length_, request_.begin());
    if (length > 0) {
        VaComm1.Flush();
        trace(TraceKind::Sent, {frame, static_cast<std::size_t>(length)});
    }
    answer_timeout = answer_timeout_limit;
    answer_wait = 1;
    rx_pause = rx_pause_ticks;
    rx_count = 0;
    rx_enable = 1;
}

// Takes the announced bytes. They are kept only while a request is
// outstanding; a reply longer than the buffer keeps overwriting its last
// cell. Should the port have fewer bytes than announced, the event ends with
// what it had; an event that brings no byte at all changes nothing, so that
// it can neither stop the time-out nor keep a reply open.
void ModuleLink::VaComm1OnRxChar(std::int32_t count)
{
    std::vector<std::uint8_t> dropped; // only for the trace
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint8_t byte = 0;
        if (!VaComm1.ReadChar(byte))
            break;
        rx_pause = rx_pause_ticks;
        answer_wait = 0;
        if (rx_enable) {
            rx_buf[static_cast<std::size_t>(rx_count)] = byte;
            ++rx_count;
        } else if (!traces_.empty()) {
            dropped.push_back(byte);
        }
        if (rx_count >= rx_buf_size)
            rx_count = rx_buf_size - 1;
    }
    if (!dropped.empty())
        trace(TraceKind::Dropped, dropped);
}

// Sends the frame of a pending request code; other values send nothing.
// The request begins its operation; the handshake's own mode request goes on
// with the Connect begun when the port opened.
void ModuleLink::send_pending(std::int32_t pending)
{
    switch (pending) {
    case code::mode:
        if (discon_request) {
            begin_op(LinkOp::Disconnect);
        } else {
            op_ = LinkOp::Connect;
            op_active_ = true;
        }
        send(req_mode_28);
        break;
    case code::read:
        begin_op(LinkOp::Read);
        send(req_read_00);
        break;
    case code::write:
        begin_op(LinkOp::Write);
        send_req_write_image();
        break;
    case code::reset:
        begin_op(LinkOp::Reset);
        send(req_reset);
        break;
    case code::save:
        begin_op(LinkOp::Store);
        send(req_save);
        break;
    default:
        break;
    }
}

// The 10 ms tick. The order of the four steps matters: a poll that falls due
// goes before a pending request, and a request sent in this tick is already
// counted down by the time-out step.
void ModuleLink::Timer1Timer()
{
    // 1. Frequency poll, on every 51st tick while connected and idle. A poll
    //    that finds the link busy or down is skipped, not postponed.
    if (poll_divider != 0) {
        --poll_divider;
    } else {
        poll_divider = poll_ticks;
        if (!rx_enable && connect_flag) {
            Window.Image_flash_visible(true);
            begin_op(LinkOp::Poll);
            send(req_freq);
        }
    }

    // 2. Pending request, once the link is idle.
    if (!rx_enable && command != code::none) {
        send_pending(command);
        command = code::none;
    }

    // 3. Time-outs. The reply's runs until the first byte of the reply.
    if (answer_wait) {
        if (answer_timeout != 0) {
            --answer_timeout;
        } else if (ask_again_) {
            // A stale reply was dropped and no answer came after it: the
            // first mode request once more (set_stale_reply_dropped).
            ask_again_ = false;
            first_request_ = false;
            trace(TraceKind::TimeOut);
            send(req_mode_28);
        } else {
            trace(TraceKind::TimeOut);
            end_connection(LinkFault::NoAnswer);
            report(Box::Error, link_text::no_answer());
        }
    }
    //    The handshake's: a reply it cannot go on from (a stray byte, a
    //    split or short reply, an error or a mode it does not know) leaves it
    //    with no request of its own outstanding and nothing more to come.
    //    Once that has lasted as long as a request may go unanswered, the
    //    attempt ends as an unanswered request would. (Polls may run
    //    meanwhile: the module is found before its version is read.)
    if (handshake_wait) {
        if (rx_enable && op_active_ && op_ == LinkOp::Connect)
            handshake_timeout = answer_timeout_limit;
        else if (handshake_timeout != 0)
            --handshake_timeout;
        else
            handshake_stalled();
    }

    // 4. End of reply: three silent ticks after the last byte.
    if (rx_count == 0)
        return;
    if (rx_pause != 0) {
        --rx_pause;
        return;
    }
    trace(TraceKind::Received, {rx_buf.data(), static_cast<std::size_t>(rx_count)});
    reply_length_ = rx_count;
    rx_enable = 0;
    rx_count = 0;
    Handle_reply();
    reply_length_ = rx_buf_size;
}
