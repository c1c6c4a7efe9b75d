// Fuzz target: the module link against a misbehaving adapter.
//
// The input is a little program run against the link on the scripted port
// and the recording window of the link tests: ticks, reply bytes arriving in
// receive events of any size, pending request codes, the menu commands the
// window has enabled, the guard timer, and questions answered either way.
// A box can run a nested program while it is open, as the real window keeps
// ticking behind its boxes. Reads and writes outside rx_buf and param_buf
// abort in the fuzz build, which checks std::array indexing
// (_GLIBCXX_ASSERTIONS). Checked all along:
// - the link's state lies in its bounds after every step;
// - every frame written, to an open port or a closed one, is one of the
//   protocol's frames, spelt out here and not taken from the link's tables;
// - a frame goes out only when no request is outstanding: the last one has
//   had its reply ended by three silent ticks, or the link has been ended,
//   or "Подключить" has started afresh;
// - a write carries exactly the image of the record when the user last
//   confirmed a write;
// - a read that shows the record shows the bytes of its three chunks, each
//   the reply to the request for the one before, and nothing else;
// - "Подключить" starts a clean exchange: the mode request goes out on the
//   port just opened, in the next tick;
// - an attempt to connect never goes two seconds without a frame or a byte.
// After the program, the adapter answers the polls only for a while: the
// link must then be connected and polling, or fully disconnected with
// "Подключить" available; after as long again with no answer at all, fully
// disconnected.
#include "fuzz_input.h"

#include "support/link_rig.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace {

// Replies the adapter sends, as their fixed bytes followed by this many
// bytes taken from the input: the fuzzer reaches every reply handler without
// having to guess the codes.
struct Reply_shape {
    const char *head;
    std::size_t free_bytes;
};
constexpr std::array<Reply_shape, 13> reply_shapes{{
    {"10 28", 0},        // mode 28 answered
    {"10 20", 0},        // mode 20 answered
    {"10", 1},           // some other mode
    {"40", 0},           // module found
    {"44 80 28 02", 2},  // version
    {"44 80 1d 02", 2},  // frequency
    {"44 80 00 10", 16}, // image bytes 0..15
    {"44 80 10 10", 16}, // image bytes 16..31
    {"44 80 20 08", 8},  // image bytes 32..39
    {"42 80 00", 0},     // written
    {"42 80", 1},        // write reply with any status
    {"90", 0},           // mode not supported
    {"c0", 0},           // module not found
}};

// The protocol's request frames, spelt out on their own.
constexpr const char *mode_request = "10 28 30";
constexpr const char *poll_frame = "44 80 1d 02 00";
constexpr std::array<const char *, 10> protocol_frames{
    mode_request,        // mode 28
    "10 20 30",          // mode 20
    "40 80 00",          // look for the module
    "44 80 28 02 00",    // read the version
    poll_frame,          // read the frequency
    "44 80 00 10 00",    // read image bytes 0..15
    "44 80 10 10 00",    // read image bytes 16..31
    "44 80 20 08 00",    // read image bytes 32..39
    "42 80 e2 01 f2 00", // reset
    "42 80 e2 01 40 00", // store in non-volatile memory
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

// The exchange as seen from outside the link: the bytes it writes, the bytes
// it reads, the ticks and what the window shows. It knows the protocol and
// the timing of replies on its own and checks the link against them.
class Exchange_oracle {
public:
    explicit Exchange_oracle(const LinkRig &rig) : rig_(rig)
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
        end_of_reply();
        look_at_log();
        last_activity_tick = rig_.ticks;
        if (!outstanding_)
            return;
        answered_ = true;
        last_byte_tick_ = rig_.ticks;
        for (const char byte : bytes) {
            rx_[rx_at_] = static_cast<std::uint8_t>(byte);
            rx_at_ = std::min<std::size_t>(rx_at_ + 1, rx_.size() - 1);
        }
    }

    // After each tick.
    void tick_ended()
    {
        fuzz_check(!mode_request_due_, "\"Подключить\" starts a clean exchange: the mode request goes out at once");
        end_of_reply();
        look_at_log();
        fuzz_check(frame_.isEmpty(), "every frame written whole");
    }

    // "Подключить" has opened the port.
    void opened()
    {
        look_at_log();
        outstanding_ = false;
        chain_ = 0;
        last_activity_tick = rig_.ticks;
        mode_request_due_ = true;
    }
    // The program has put another code in the place of "Подключить"'s.
    void code_replaced() { mode_request_due_ = false; }
    void write_confirmed(const QByteArray &image) { write_frame_ = write_start_ + image + hex("00"); }

private:
    // Whatever shows the disconnected state ends the request outstanding
    // and the read under way: the time-out, an error reply, the end of a
    // disconnection.
    void look_at_log()
    {
        for (; log_seen_ < rig_.view.log.size(); ++log_seen_)
            if (rig_.view.log[log_seen_] == QLatin1String("MainMenu_connect 1")) {
                outstanding_ = false;
                chain_ = 0;
            }
    }

    // A reply ends in the fourth tick after its last byte.
    void end_of_reply()
    {
        if (!outstanding_ || !answered_ || rig_.ticks < last_byte_tick_ + 1 + ModuleLink::rx_pause_ticks)
            return;
        outstanding_ = false;
        follow_read();
    }

    void frame_begins()
    {
        end_of_reply();
        look_at_log();
        fuzz_check(!outstanding_, "a new frame goes out only when no request is outstanding");
    }

    void frame_ends()
    {
        if (mode_request_due_) {
            fuzz_check(frame_ == mode_ && rig_.port.is_open,
                       "a connection begins with the mode request on the port just opened");
            mode_request_due_ = false;
        }
        outstanding_ = true;
        answered_ = false;
        rx_at_ = 0;
        last_activity_tick = rig_.ticks;
        if (frame_ == poll_) {
            last_poll_tick = rig_.ticks;
            poll_written = rig_.port.is_open;
        }
        frame_.clear();
    }

    // The three chunks of a read, each the reply to the request for the one
    // before: if the read shows the record, it shows those 40 bytes. A reply
    // shorter than its chunk leaves bytes of earlier replies in place, as
    // the link's receive buffer does.
    void follow_read()
    {
        const auto data = [this](int count) {
            return QByteArray(reinterpret_cast<const char *>(rx_.data()) + 4, count);
        };
        const std::uint8_t address = rx_[0] == 0x44 ? rx_[2] : 0xff;
        if (address == 0x00) {
            read_image_ = data(16);
            chain_ = 1;
        } else if (address == 0x10 && chain_ == 1) {
            read_image_ += data(16);
            chain_ = 2;
        } else if (address == 0x20 && chain_ == 2) {
            read_image_ += data(8);
            chain_ = 0;
            const qsizetype shown = rig_.view.log.lastIndexOf(QStringLiteral("Data_out_form"));
            if (shown >= log_seen_) {
                Settings_struct expected;
                Data_in_struct(expected, reinterpret_cast<const std::uint8_t *>(read_image_.constData()));
                fuzz_check(rig_.view.shown == expected, "a read shows the record of the bytes it read, and only those");
            }
        } else {
            chain_ = 0;
        }
    }

    const LinkRig &rig_;
    std::vector<QByteArray> known_;
    const QByteArray mode_ = hex(mode_request);
    const QByteArray write_start_ = hex(write_head);
    const QByteArray poll_ = hex(poll_frame);
    QByteArray write_frame_;        // the write of the image confirmed last
    QByteArray frame_;              // bytes of the frame being written
    bool outstanding_ = false;      // a request has been written and its reply not ended
    bool answered_ = false;         // bytes of its reply have been read
    int last_byte_tick_ = 0;
    std::array<std::uint8_t, 100> rx_{}; // the replies read, each from the start
    std::size_t rx_at_ = 0;
    int chain_ = 0;                 // chunks of a read so far
    QByteArray read_image_;
    qsizetype log_seen_ = 0;        // entries of the window's log looked at
    bool mode_request_due_ = false;
};

struct Session {
    LinkRig rig;
    Exchange_oracle oracle{rig};
    int ticks_left = tick_budget;
    int guard_running = 0;     // ticks since the window's guard timer started
    bool answer_polls = false; // after the program

    Session() { rig.port.on_write = [this](std::uint8_t byte) { oracle.written(byte); }; }
    ~Session() { rig.port.on_write = nullptr; }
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
        fuzz_check(!link.handshake_wait || (rig.port.is_open && !link.connect_flag), "a handshake only on an open port");
    }

    // One tick of the window's timer, with its guard timer and, after the
    // program, the adapter's answer to a poll.
    void step()
    {
        rig.tick();
        oracle.tick_ended();
        guard_running = rig.view.guard ? guard_running + 1 : 0;
        if (guard_running >= guard_ticks)
            rig.link.Timer_TimeOutTimer();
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
                const Reply_shape &shape = reply_shapes[in.byte() % reply_shapes.size()];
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
                    rig.link.Timer_TimeOutTimer();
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
