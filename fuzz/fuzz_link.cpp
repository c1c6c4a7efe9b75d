// Fuzz target: the module link against a misbehaving adapter.
//
// The input is a little program run against the link on the scripted port
// and the recording window of the link tests: ticks, reply bytes arriving in
// receive events of any size, pending request codes, the menu commands the
// window has enabled, the guard timer, the port failing by itself, the front
// end closing the port, and questions answered either way. A box can run a
// nested program while it is open, as the real window keeps ticking behind
// its boxes. Reads and writes outside rx_buf and param_buf abort in the fuzz
// build, which checks std::array indexing (_GLIBCXX_ASSERTIONS). Checked all
// along:
// - the link's state lies in its bounds after every step;
// - every frame written, to an open port or a closed one, is one of the
//   protocol's frames, spelt out here and not taken from the link's tables;
// - a frame goes out only when no request is outstanding: the last one has
//   had its reply ended by three silent ticks or gone unanswered for its
//   time-out, or the connection has ended, or "Подключить" has started
//   afresh; a request unanswered for its time-out has ended the connection;
// - a write carries exactly the image of the record when the user last
//   confirmed a write;
// - a reply is used only when it is whole and answers the request it came
//   after, by the protocol's lengths and rules worked out here: one that
//   stops short or answers another request shows nothing in the window and
//   tells of no reading, version or settings; a frequency or version shown
//   or told is the whole reply's own;
// - a reply that is the request's own bytes (but for the look for the
//   module, whose reply has them) ends the connection;
// - a read that shows the record, or says it read the settings, shows and
//   tells the bytes of its three chunks, each the reply to the request for
//   the one before, and nothing else;
// - "Подключить" starts a clean exchange: the mode request goes out on the
//   port just opened, in the next tick;
// - an attempt to connect never goes two seconds without a frame or a byte;
// - the link's events: every operation that began (Started) ends in exactly
//   one event, and nothing ends that did not begin; one operation at a time
//   is on the line, and its first request goes out as it begins; the
//   connection's end finds no operation running but the closing exchange;
//   the events say a connection is up or coming exactly while the port is
//   open.
// After the program, the adapter answers the polls only for a while: the
// link must then be connected and polling, or fully disconnected with
// "Подключить" available; after as long again with no answer at all, fully
// disconnected, with every operation ended.
#include "fuzz_input.h"

#include "support/link_rig.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// Replies the adapter sends, as their fixed bytes followed by this many
// bytes taken from the input: the fuzzer reaches every reply handler without
// having to guess the codes. The input may end first and cut a reply short.
struct Reply_shape {
    const char *head;
    std::size_t free_bytes;
};
constexpr std::array<Reply_shape, 15> reply_shapes{{
    {"10 28 00", 0},     // mode 28 answered
    {"10 20 00", 0},     // mode 20 answered
    {"10", 2},           // some other mode
    {"40 80 00", 0},     // module found
    {"44 80 28 02", 2},  // version
    {"44 80 1d 02", 2},  // frequency
    {"44 80 00 10", 16}, // image bytes 0..15
    {"44 80 10 10", 16}, // image bytes 16..31
    {"44 80 20 08", 8},  // image bytes 32..39
    {"42 80 00", 0},     // written
    {"42 80", 1},        // write reply with any status
    {"90", 0},           // mode not supported
    {"c0", 0},           // module not found
    {"c4", 0},           // a read the adapter refuses
    {"c2", 0},           // a write the adapter refuses
}};

// The protocol's request frames, spelt out on their own.
constexpr const char *mode_request = "10 28 30";
constexpr const char *poll_frame = "44 80 1d 02 00";
constexpr const char *first_read_frame = "44 80 00 10 00";
constexpr const char *reset_frame = "42 80 e2 01 f2 00";
constexpr const char *store_frame = "42 80 e2 01 40 00";
constexpr std::array<const char *, 10> protocol_frames{
    mode_request,     // mode 28
    "10 20 30",       // mode 20
    "40 80 00",       // look for the module
    "44 80 28 02 00", // read the version
    poll_frame,       // read the frequency
    first_read_frame, // read image bytes 0..15
    "44 80 10 10 00", // read image bytes 16..31
    "44 80 20 08 00", // read image bytes 32..39
    reset_frame,      // reset
    store_frame,      // store in non-volatile memory
};
// A write: this head, the 40 bytes of the image, 00.
constexpr const char *write_head = "42 80 00 28";
constexpr const char *poll_reply = "44 80 1d 02 e8 03";

// Ticks one input may run at most, so that every input ends quickly.
constexpr int tick_budget = 20000;
// How deep boxes may run programs inside boxes.
constexpr int box_depth_limit = 3;
// The window's guard timer fires after 2000 ms.
constexpr int guard_ticks = 200;
// Ticks an attempt to connect may go without a frame or a byte.
constexpr int handshake_limit = 200;
// Each of the two phases after the program.
constexpr int settle_ticks = 1000;
// A poll goes out on every 51st tick.
constexpr int poll_period = 51;
// A request without a byte of reply ends the connection in the hundredth
// tick after the one that sent it; one sent as a reply was handled is first
// counted in the next tick.
constexpr int answer_ticks = 100;
// A reply ends in the fourth tick after its last byte.
constexpr int reply_end_ticks = 4;

bool is_flag(std::int32_t v)
{
    return v == 0 || v == 1;
}

QByteArray image_of(Settings_struct record)
{
    QByteArray image(Settings_buf_size, '\0');
    Data_in_buf(record, reinterpret_cast<std::uint8_t *>(image.data()));
    return image;
}

std::uint32_t le16(const std::array<std::uint8_t, 100> &bytes, std::size_t at)
{
    return bytes[at] + 256u * bytes[at + 1];
}

// The link's events, checked against the rules of link_events.h as they come.
class Event_check : public LinkListener {
public:
    struct Seen {
        LinkEvent::Kind kind;
        std::uint32_t value;
        // cppcheck-suppress unusedStructMember ; read through since()'s pointers
        QByteArray image;
    };
    std::vector<Seen> seen;
    bool connecting = false;              // Connect began and has not ended
    bool connected = false;               // Connected, and the connection has not ended
    bool opened = false;                  // the port has opened since Connect began
    std::optional<LinkOp> running;        // the operation on the line, Connect apart
    std::optional<LinkOp> first_frame;    // it began and its first request has not gone out

    void link_event(const LinkEvent &event) override
    {
        seen.push_back({event.kind, event.value,
                        QByteArray(reinterpret_cast<const char *>(event.image.data()), qsizetype(event.image.size()))});
        using Kind = LinkEvent::Kind;
        switch (event.kind) {
        case Kind::Started:
            fuzz_check(!first_frame, "an operation's first request goes out as it begins");
            if (event.op == LinkOp::Connect) {
                fuzz_check(!connecting && !connected, "a connection begins only when none is up or coming");
                connecting = true;
            } else {
                fuzz_check(!running, "one operation at a time is on the line");
                running = event.op;
                first_frame = event.op;
            }
            break;
        case Kind::Connected:
            fuzz_check(event.op == LinkOp::Connect && connecting, "Connected ends a Connect that began");
            connecting = false;
            connected = true;
            break;
        case Kind::ConnectionEnded:
            fuzz_check(event.op == LinkOp::Connect ? connecting : connected,
                       "the connection's end ends the handshake or the connection it names");
            fuzz_check(event.fault != LinkFault::None, "the connection's end says why");
            // A port that did not open cuts nothing short: a request left on
            // the closed port goes on to its time-out.
            if (opened) {
                fuzz_check(!running || *running == LinkOp::Disconnect,
                           "an operation cut short by the connection's end fails before it");
                running.reset();
            }
            connecting = false;
            connected = false;
            opened = false;
            break;
        case Kind::Frequency:
            fuzz_check(event.op == LinkOp::Poll, "a reading is a poll's");
            if (running == LinkOp::Poll)
                running.reset();
            break;
        case Kind::SettingsRead:
            fuzz_check(event.op == LinkOp::Read && running == LinkOp::Read, "the settings read end a Read that began");
            running.reset();
            break;
        case Kind::Done:
            fuzz_check(event.op == LinkOp::Write || event.op == LinkOp::Reset || event.op == LinkOp::Store,
                       "Done is a write's, a reset's or a store's");
            fuzz_check(running == event.op, "Done ends the command that began");
            running.reset();
            break;
        case Kind::Failed:
            fuzz_check(event.op != LinkOp::Connect && running == event.op, "Failed ends the operation that began");
            fuzz_check(event.fault != LinkFault::None, "a failure says why");
            running.reset();
            break;
        }
    }

    // The events since `from` of this kind.
    std::vector<const Seen *> since(std::size_t from, LinkEvent::Kind kind) const
    {
        std::vector<const Seen *> out;
        for (std::size_t i = from; i < seen.size(); ++i)
            if (seen[i].kind == kind)
                out.push_back(&seen[i]);
        return out;
    }
};

// The exchange as seen from outside the link: the bytes it writes, the bytes
// it reads, the ticks, its events and what the window shows. It knows the
// protocol and the timing of replies on its own and checks the link against
// them.
class Exchange_oracle {
public:
    Exchange_oracle(const LinkRig &rig, Event_check &events) : rig_(rig), events_(events)
    {
        std::transform(protocol_frames.begin(), protocol_frames.end(), std::back_inserter(known_), hex);
        write_confirmed(QByteArray(Settings_buf_size, '\0'));
    }

    int last_activity_tick = 0; // port opened, frame written or byte read
    int last_poll_tick = 0;
    bool poll_written = false;  // a poll has gone out to the open port; cleared by the caller

    // A byte the link writes.
    void written(std::uint8_t byte)
    {
        if (frame_.isEmpty())
            frame_begins();
        frame_.append(static_cast<char>(byte));
        const auto begins = [this](const QByteArray &known) { return known.startsWith(frame_); };
        if (begins(write_frame_)) {
            if (frame_.size() == write_frame_.size())
                frame_ends();
            return;
        }
        fuzz_check(!frame_.startsWith(write_start_), "a write carries the image confirmed last");
        const auto known = std::find_if(known_.begin(), known_.end(), begins);
        fuzz_check(known != known_.end(), "every frame written is one of the protocol's");
        if (known->size() == frame_.size())
            frame_ends();
    }

    // Bytes the link has taken from the port.
    void read(const QByteArray &bytes)
    {
        if (bytes.isEmpty())
            return;
        catch_up();
        last_activity_tick = rig_.ticks;
        if (!outstanding_)
            return;
        answered_ = true;
        last_byte_tick_ = rig_.ticks;
        for (const char byte : bytes) {
            rx_[rx_at_] = static_cast<std::uint8_t>(byte);
            rx_at_ = std::min<std::size_t>(rx_at_ + 1, rx_.size() - 1);
            ++rx_length_;
        }
    }

    // After each tick.
    void tick_ended()
    {
        fuzz_check(!mode_request_due_, "\"Подключить\" starts a clean exchange: the mode request goes out at once");
        catch_up();
        fuzz_check(frame_.isEmpty(), "every frame written whole");
    }

    // The last frame written, to send it back.
    const QByteArray &last_request() const { return request_; }

    // "Подключить" has opened the port.
    void opened()
    {
        catch_up();
        outstanding_ = false;
        chain_ = 0;
        last_activity_tick = rig_.ticks;
        mode_request_due_ = true;
    }
    // The link has been ended from outside: its guard timer, or the front
    // end closing the port. Nothing is outstanding any more.
    void ended()
    {
        catch_up();
        connection_ended();
    }
    // The program has put another code in the place of "Подключить"'s.
    void code_replaced() { mode_request_due_ = false; }
    void write_confirmed(const QByteArray &image) { write_frame_ = write_start_ + image + hex("00"); }

private:
    // What has happened since the last look: the end of the connection as
    // the events tell it, the end of the reply, the time-out.
    void catch_up()
    {
        for (; events_seen_ < events_.seen.size(); ++events_seen_)
            if (events_.seen[events_seen_].kind == LinkEvent::Kind::ConnectionEnded)
                connection_ended();
        end_of_reply();
        if (outstanding_ && !answered_ && rig_.ticks >= timeout_tick_) {
            outstanding_ = false;
            chain_ = 0;
            fuzz_check(!sent_open_ || !rig_.port.is_open,
                       "a request unanswered for its time-out ends the connection");
        }
    }

    // Nothing is outstanding any more, and a connection that ended before
    // its mode request went out sends it to the closed port.
    void connection_ended()
    {
        outstanding_ = false;
        chain_ = 0;
        mode_request_due_ = false;
    }

    // A reply ends in the fourth tick after its last byte.
    void end_of_reply()
    {
        if (!outstanding_ || !answered_ || rig_.ticks < last_byte_tick_ + reply_end_ticks)
            return;
        outstanding_ = false;
        reply_end_tick_ = last_byte_tick_ + reply_end_ticks;
        if (echoed() && sent_open_)
            fuzz_check(!rig_.port.is_open, "a line that sends the request back ends the connection");
        check_what_the_reply_showed();
        follow_read();
    }

    // Bytes a whole reply has, from its first byte and the request it
    // answers; 0 for one that is ignored whatever it holds.
    std::size_t needed() const
    {
        const std::uint8_t code = rx_[0];
        if (code & 0x80)
            return 1; // an error reply
        if (code == 0x10 || code == 0x40 || code == 0x42)
            return 3;
        if (code != 0x44)
            return 0;
        if (rx_length_ < 3)
            return 5; // at least a head and a byte
        const std::uint8_t address = rx_[2];
        if (request_.size() >= 4 && request_[0] == '\x44' && static_cast<std::uint8_t>(request_[2]) == address)
            return 4 + static_cast<std::uint8_t>(request_[3]);
        switch (address) {
        case 0x28:
        case 0x1d:
            return 6;
        case 0x00:
        case 0x10:
            return 20;
        case 0x20:
            return 12;
        default:
            return 0;
        }
    }
    bool whole() const { return rx_length_ >= needed(); }
    // The request's own bytes back.
    bool echoed() const
    {
        return !request_.isEmpty() && request_ != hex("40 80 00") && rx_length_ == std::size_t(request_.size())
               && std::equal(request_.begin(), request_.end(), rx_.begin(),
                             [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
    }
    // Whether the reply is the one its request gets: the mode asked, the
    // module found, the address and count read, a write; or an error.
    bool answers() const
    {
        if (request_.isEmpty() || (rx_[0] & 0x80))
            return true;
        const auto asked = [this](int i) { return static_cast<std::uint8_t>(request_[i]); };
        switch (asked(0)) {
        case 0x10:
            return rx_[0] == 0x10 && rx_length_ >= 2 && rx_[1] == asked(1);
        case 0x40:
            return rx_[0] == 0x40;
        case 0x44:
            return rx_[0] == 0x44 && rx_length_ >= 4 && rx_[2] == asked(2) && rx_[3] == asked(3);
        case 0x42:
            return rx_[0] == 0x42;
        default:
            return true;
        }
    }
    bool read_reply_for(std::uint8_t address) const
    {
        return rx_[0] == 0x44 && rx_length_ >= 3 && rx_[2] == address && whole() && answers() && !echoed();
    }

    // What the window showed and the link told from the request to the end
    // of its reply came from the reply, whole.
    void check_what_the_reply_showed() const
    {
        const QStringList &log = rig_.view.log;
        for (qsizetype i = log_at_request_; i < log.size(); ++i) {
            const QString &entry = log[i];
            if (entry.startsWith(QLatin1String("out_data_freq")))
                fuzz_check(read_reply_for(0x1d)
                               && entry == QStringLiteral("out_data_freq %1").arg(le16(rx_, 4)),
                           "a frequency shown is that of a whole frequency reply");
            else if (entry.startsWith(QLatin1String("out_data_version")))
                fuzz_check(read_reply_for(0x28)
                               && entry == QStringLiteral("out_data_version %1").arg(le16(rx_, 4)),
                           "a version shown is that of a whole version reply");
            else if (entry == QLatin1String("Data_out_form"))
                fuzz_check(read_reply_for(0x20), "the settings are shown only after a whole third chunk");
        }
        for (const auto *reading : events_.since(events_at_request_, LinkEvent::Kind::Frequency))
            fuzz_check(read_reply_for(0x1d) && reading->value == le16(rx_, 4),
                       "a reading told is that of a whole frequency reply");
        for (const auto *connected : events_.since(events_at_request_, LinkEvent::Kind::Connected))
            fuzz_check(read_reply_for(0x28) && connected->value == le16(rx_, 4),
                       "the version told is that of a whole version reply");
        fuzz_check(events_.since(events_at_request_, LinkEvent::Kind::SettingsRead).empty() || read_reply_for(0x20),
                   "the settings are told only after a whole third chunk");
    }

    void frame_begins()
    {
        catch_up();
        fuzz_check(!outstanding_, "a new frame goes out only when no request is outstanding");
    }

    void frame_ends()
    {
        if (mode_request_due_) {
            fuzz_check(frame_ == mode_ && rig_.port.is_open,
                       "a connection begins with the mode request on the port just opened");
            mode_request_due_ = false;
        }
        check_first_frame();
        outstanding_ = true;
        answered_ = false;
        sent_open_ = rig_.port.is_open;
        // Sent as a reply was handled (in the tick that ended it), it is
        // first counted down in the next tick.
        timeout_tick_ = rig_.ticks + answer_ticks + (reply_end_tick_ == rig_.ticks ? 1 : 0);
        rx_at_ = 0;
        rx_length_ = 0;
        request_ = frame_;
        log_at_request_ = rig_.view.log.size();
        events_at_request_ = events_.seen.size();
        last_activity_tick = rig_.ticks;
        if (frame_ == poll_) {
            last_poll_tick = rig_.ticks;
            poll_written = rig_.port.is_open;
        }
        frame_.clear();
    }

    // An operation's first request goes out as it begins, and a command's
    // first request only so.
    void check_first_frame()
    {
        if (events_.first_frame) {
            QByteArray expected;
            switch (*events_.first_frame) {
            case LinkOp::Poll:
                expected = poll_;
                break;
            case LinkOp::Read:
                expected = hex(first_read_frame);
                break;
            case LinkOp::Write:
                expected = write_frame_;
                break;
            case LinkOp::Reset:
                expected = hex(reset_frame);
                break;
            case LinkOp::Store:
                expected = hex(store_frame);
                break;
            case LinkOp::Disconnect:
                expected = mode_;
                break;
            case LinkOp::Connect:
                break;
            }
            fuzz_check(frame_ == expected, "an operation's first request is its own");
            events_.first_frame.reset();
            return;
        }
        const bool command = frame_ == poll_ || frame_ == hex(first_read_frame) || frame_ == write_frame_
                             || frame_ == hex(reset_frame) || frame_ == hex(store_frame);
        fuzz_check(!command, "a poll's or a command's request goes out only as its operation begins");
    }

    // The three chunks of a read, each the whole reply to the request for
    // the one before: if the read shows the record or tells of it, it shows
    // and tells those 40 bytes.
    void follow_read()
    {
        const auto data = [this](int count) {
            return QByteArray(reinterpret_cast<const char *>(rx_.data()) + 4, count);
        };
        const auto asked = [this](const char *request) { return request_ == hex(request); };
        if (read_reply_for(0x00) && asked(first_read_frame)) {
            read_image_ = data(16);
            chain_ = 1;
        } else if (read_reply_for(0x10) && chain_ == 1 && asked("44 80 10 10 00")) {
            read_image_ += data(16);
            chain_ = 2;
        } else if (read_reply_for(0x20) && chain_ == 2 && asked("44 80 20 08 00")) {
            read_image_ += data(8);
            chain_ = 0;
            Settings_struct expected;
            Data_in_struct(expected, reinterpret_cast<const std::uint8_t *>(read_image_.constData()));
            const QStringList &log = rig_.view.log;
            if (log.indexOf(QStringLiteral("Data_out_form"), log_at_request_) >= 0)
                fuzz_check(rig_.view.shown == expected,
                           "a read shows the record of the bytes it read, and only those");
            for (const auto *told : events_.since(events_at_request_, LinkEvent::Kind::SettingsRead))
                fuzz_check(told->image == read_image_, "a read tells the bytes it read, and only those");
        } else {
            if (read_reply_for(0x20))
                fuzz_check(events_.since(events_at_request_, LinkEvent::Kind::SettingsRead).empty(),
                           "the settings are told only after three chunks, each answering its request");
            chain_ = 0;
        }
    }

    const LinkRig &rig_;
    Event_check &events_;
    std::vector<QByteArray> known_;
    const QByteArray mode_ = hex(mode_request);
    const QByteArray write_start_ = hex(write_head);
    const QByteArray poll_ = hex(poll_frame);
    QByteArray write_frame_;        // the write of the image confirmed last
    QByteArray frame_;              // bytes of the frame being written
    QByteArray request_;            // the last frame written
    bool outstanding_ = false;      // a request has been written and its reply not ended
    bool answered_ = false;         // bytes of its reply have been read
    bool sent_open_ = false;        // it went to an open port
    int timeout_tick_ = 0;          // the tick in which it counts as unanswered
    int last_byte_tick_ = 0;
    int reply_end_tick_ = -1;       // the tick in which the last reply ended
    std::array<std::uint8_t, 100> rx_{}; // the replies read, each from the start
    std::size_t rx_at_ = 0;
    std::size_t rx_length_ = 0;     // bytes of the reply, however many
    qsizetype log_at_request_ = 0;  // the window's log when the request went out
    std::size_t events_at_request_ = 0;
    std::size_t events_seen_ = 0;
    int chain_ = 0;                 // chunks of a read so far
    QByteArray read_image_;
    bool mode_request_due_ = false;
};

struct Session {
    LinkRig rig;
    Event_check events;
    Exchange_oracle oracle{rig, events};
    int ticks_left = tick_budget;
    int guard_running = 0;     // ticks since the window's guard timer started
    bool answer_polls = false; // after the program

    Session()
    {
        rig.link.add_listener(&events);
        rig.port.on_write = [this](std::uint8_t byte) { oracle.written(byte); };
    }
    ~Session()
    {
        rig.port.on_write = nullptr;
        rig.link.remove_listener(&events);
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Bytes arrive at the port, or a receive event announces `count`.
    void arrive(const QByteArray &bytes)
    {
        const QByteArray before = rig.port.waiting + (rig.port.is_open ? bytes : QByteArray());
        rig.port.arrive(bytes);
        oracle.read(before.left(before.size() - rig.port.waiting.size()));
    }
    void announce(std::int32_t count)
    {
        const QByteArray before = rig.port.waiting;
        rig.port.announce(count);
        oracle.read(before.left(before.size() - rig.port.waiting.size()));
    }

    void check_state() const
    {
        const ModuleLink &link = rig.link;
        fuzz_check(link.rx_count >= 0 && link.rx_count < ModuleLink::rx_buf_size, "rx_count in 0..99");
        fuzz_check(link.param_index <= Settings_buf_size, "param_index <= 40");
        fuzz_check(is_flag(link.rx_enable), "rx_enable is 0 or 1");
        fuzz_check(is_flag(link.answer_wait), "answer_wait is 0 or 1");
        fuzz_check(is_flag(link.connect_flag), "connect_flag is 0 or 1");
        fuzz_check(is_flag(link.discon_request), "discon_request is 0 or 1");
        fuzz_check(is_flag(link.handshake_wait), "handshake_wait is 0 or 1");
        fuzz_check(link.command >= 0 && link.command <= 7, "command in 0..7");
        fuzz_check(link.rx_pause >= 0 && link.rx_pause <= ModuleLink::rx_pause_ticks, "rx_pause in 0..3");
        fuzz_check(link.answer_timeout >= 0 && link.answer_timeout <= ModuleLink::answer_timeout_ticks,
                   "answer_timeout in 0..100");
        fuzz_check(link.handshake_timeout >= 0 && link.handshake_timeout <= ModuleLink::answer_timeout_ticks,
                   "handshake_timeout in 0..100");
        fuzz_check(link.poll_divider >= 0 && link.poll_divider <= ModuleLink::poll_ticks, "poll_divider in 0..50");
        fuzz_check(!link.connect_flag || rig.port.is_open, "connected only on an open port");
        fuzz_check(!link.handshake_wait || rig.port.is_open, "a handshake only on an open port");
        fuzz_check((events.connecting || events.connected) == rig.port.is_open,
                   "the events say a connection is up or coming exactly while the port is open");
        fuzz_check(!events.connected || menu(LinkMenu::Main_menu_control),
                   "connected by the events: \"Действие\" available");
    }

    // One tick of the window's timer, with its guard timer and, after the
    // program, the adapter's answer to a poll.
    void step()
    {
        rig.tick();
        oracle.tick_ended();
        guard_running = rig.view.guard ? guard_running + 1 : 0;
        if (guard_running >= guard_ticks)
            guard_fires();
        if (oracle.poll_written) {
            oracle.poll_written = false;
            if (answer_polls)
                arrive(hex(poll_reply));
        }
        if (rig.port.is_open && !rig.link.connect_flag)
            fuzz_check(rig.ticks - oracle.last_activity_tick <= handshake_limit,
                       "an attempt to connect ends within two seconds of the last frame or byte");
        check_state();
    }

    void guard_fires()
    {
        rig.link.Timer_TimeOutTimer();
        oracle.ended();
    }

    void tick(int n)
    {
        for (; n > 0 && ticks_left > 0; --n, --ticks_left)
            step();
    }

    void check_disconnected() const
    {
        const ModuleLink &link = rig.link;
        fuzz_check(!rig.port.is_open, "disconnected: port closed");
        fuzz_check(!link.connect_flag && !link.rx_enable && !link.answer_wait && link.command == 0,
                   "disconnected: nothing outstanding or pending");
        fuzz_check(menu(LinkMenu::MainMenu_connect) && menu(LinkMenu::MainMenu_COM1_sel),
                   "disconnected: \"Подключить\" and \"Выбор COM порта\" available");
        fuzz_check(!menu(LinkMenu::Main_menu_discon) && !menu(LinkMenu::Main_menu_control),
                   "disconnected: \"Отключить\" and \"Действие\" unavailable");
        fuzz_check(!rig.view.flash && !rig.view.guard, "disconnected: lamp out, guard off");
        fuzz_check(!events.connecting && !events.connected, "disconnected: the events say so");
    }

    void check_polling() const
    {
        const ModuleLink &link = rig.link;
        fuzz_check(rig.port.is_open && link.command == 0, "connected: port open, nothing pending");
        fuzz_check(!menu(LinkMenu::MainMenu_connect) && !menu(LinkMenu::MainMenu_COM1_sel),
                   "connected: \"Подключить\" and \"Выбор COM порта\" unavailable");
        fuzz_check(menu(LinkMenu::Main_menu_discon) && menu(LinkMenu::Main_menu_control),
                   "connected: \"Отключить\" and \"Действие\" available");
        fuzz_check(rig.ticks - oracle.last_poll_tick <= poll_period, "connected: polling");
        fuzz_check(events.connected, "connected: the events say so");
    }

    // After the program: the adapter answers the polls only, then nothing.
    void settle()
    {
        answer_polls = true;
        for (int i = 0; i < settle_ticks; ++i)
            step();
        if (rig.link.connect_flag)
            check_polling();
        else
            check_disconnected();
        answer_polls = false;
        for (int i = 0; i < settle_ticks; ++i)
            step();
        check_disconnected();
        fuzz_check(!events.running && !events.first_frame, "every operation that began has ended");
    }

    bool menu(LinkMenu item) const { return rig.view.menu.at(item); }

    // "Загрузить настройки в модуль": confirmed when the window is valid and
    // the question answered Yes, with the record as it then stands.
    void confirm_write()
    {
        const bool confirmed = rig.view.form_valid != 0 && rig.view.answer_yes;
        rig.link.N7Click();
        if (confirmed)
            oracle.write_confirmed(image_of(rig.settings));
    }

    // Runs the program in `in`. Inside a box the menus cannot be reached.
    void run(FuzzInput &in, int depth)
    {
        const bool inside_box = depth > 0;
        while (!in.empty()) {
            const std::uint8_t op = in.byte();
            switch (op % 16) {
            case 0:
                tick(1 + in.byte());
                break;
            case 1: {
                const std::string_view bytes = in.take(in.byte() % 32);
                arrive(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
                break;
            }
            case 2: {
                const std::size_t which = in.byte() % (reply_shapes.size() + 1);
                if (which == reply_shapes.size()) { // the line sends the request back
                    arrive(oracle.last_request());
                    break;
                }
                const Reply_shape &shape = reply_shapes[which];
                QByteArray reply = hex(shape.head);
                const std::string_view rest = in.take(shape.free_bytes);
                reply.append(rest.data(), static_cast<qsizetype>(rest.size()));
                arrive(reply);
                break;
            }
            case 3: // a receive event announcing any number of bytes
                if (rig.port.is_open)
                    announce(in.byte());
                break;
            case 4:
                rig.link.command = in.byte() % 8;
                oracle.code_replaced();
                break;
            case 5: {
                const std::uint8_t how = in.byte();
                if (inside_box || !menu(LinkMenu::MainMenu_connect))
                    break;
                rig.link.set_port_name(QStringLiteral("COM%1").arg(1 + how % 4));
                rig.port.fail_open = (how & 4) ? QStringLiteral("Specified device not found") : QString();
                try {
                    rig.link.MainMenu_connectClick();
                    events.opened = true;
                    oracle.opened();
                } catch (const ComPortError &) {
                    // the window shows the error; the guard timer runs
                }
                break;
            }
            case 6:
                if (!inside_box && menu(LinkMenu::Main_menu_discon))
                    rig.link.Main_menu_disconClick();
                break;
            case 7:
            case 8:
            case 9:
            case 10: {
                const std::uint8_t answers = in.byte();
                if (inside_box || !menu(LinkMenu::Main_menu_control))
                    break;
                rig.view.answer_yes = (answers & 1) != 0;
                rig.view.form_valid = (answers & 2) != 0 ? 0 : 1;
                if (op % 16 == 7)
                    rig.link.N6Click();
                else if (op % 16 == 8)
                    confirm_write();
                else if (op % 16 == 9)
                    rig.link.N8Click();
                else
                    rig.link.N9Click();
                break;
            }
            case 11:
                if (rig.view.guard)
                    guard_fires();
                break;
            case 12: { // the next box runs the following bytes while it is open
                const std::string_view inner = in.take(in.byte() % 64);
                if (depth >= box_depth_limit)
                    break;
                rig.view.inside_box = [this, inner, depth] {
                    FuzzInput nested(reinterpret_cast<const std::uint8_t *>(inner.data()), inner.size());
                    run(nested, depth + 1);
                };
                break;
            }
            case 13: // the port fails by itself, as a network connection may
                rig.port.fail(QStringLiteral("соединение потеряно"));
                break;
            case 14: // the front end closes the port (the window closed)
                if (!inside_box) {
                    rig.link.Status_no_connect();
                    oracle.ended();
                }
                break;
            default:
                tick(1);
                break;
            }
            check_state();
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Session session;
    FuzzInput in(data, size);
    session.check_state();
    session.run(in, 0);
    session.settle();
    return 0;
}
