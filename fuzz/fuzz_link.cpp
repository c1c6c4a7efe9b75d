// Fuzz target: the module link against a misbehaving adapter.
//
// The input is a little program run against the link on the scripted port
// and the recording window of the link tests: ticks, reply bytes arriving in
// receive events of any size, pending request codes, the menu commands the
// window has enabled, the guard timer, and questions answered either way.
// A box can run a nested program while it is open, as the real window keeps
// ticking behind its boxes. After every step the link's state must lie in its
// bounds; reads and writes outside rx_buf and param_buf abort in the fuzz
// build, which checks std::array indexing (_GLIBCXX_ASSERTIONS).
#include "fuzz_input.h"

#include "support/link_rig.h"

#include <array>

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

// Ticks one input may run at most, so that every input ends quickly.
constexpr int tick_budget = 20000;
// How deep boxes may run programs inside boxes.
constexpr int box_depth_limit = 3;

bool is_flag(std::int32_t v)
{
    return v == 0 || v == 1;
}

struct Session {
    LinkRig rig;
    int ticks_left = tick_budget;

    void check_state() const
    {
        const ModuleLink &link = rig.link;
        fuzz_check(link.rx_count >= 0 && link.rx_count < ModuleLink::rx_buf_size, "rx_count in 0..99");
        fuzz_check(link.param_index <= Settings_buf_size, "param_index <= 40");
        fuzz_check(is_flag(link.rx_enable), "rx_enable is 0 or 1");
        fuzz_check(is_flag(link.answer_wait), "answer_wait is 0 or 1");
        fuzz_check(is_flag(link.connect_flag), "connect_flag is 0 or 1");
        fuzz_check(is_flag(link.discon_request), "discon_request is 0 or 1");
        fuzz_check(link.command >= 0 && link.command <= 7, "command in 0..7");
        fuzz_check(link.rx_pause >= 0 && link.rx_pause <= ModuleLink::rx_pause_ticks, "rx_pause in 0..3");
        fuzz_check(link.answer_timeout >= 0 && link.answer_timeout <= ModuleLink::answer_timeout_ticks,
                   "answer_timeout in 0..100");
        fuzz_check(link.poll_divider >= 0 && link.poll_divider <= ModuleLink::poll_ticks, "poll_divider in 0..50");
        fuzz_check(!link.connect_flag || rig.port.is_open, "connected only on an open port");
    }

    void tick(int n)
    {
        for (; n > 0 && ticks_left > 0; --n, --ticks_left) {
            rig.tick();
            check_state();
        }
    }

    bool menu(LinkMenu item) const { return rig.view.menu.at(item); }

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
                rig.port.arrive(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
                break;
            }
            case 2: {
                const Reply_shape &shape = reply_shapes[in.byte() % reply_shapes.size()];
                QByteArray reply = hex(shape.head);
                const std::string_view rest = in.take(shape.free_bytes);
                reply.append(rest.data(), static_cast<qsizetype>(rest.size()));
                rig.port.arrive(reply);
                break;
            }
            case 3: // a receive event announcing any number of bytes
                if (rig.port.is_open)
                    rig.port.announce(in.byte());
                break;
            case 4:
                rig.link.command = in.byte() % 8;
                break;
            case 5: {
                const std::uint8_t how = in.byte();
                if (inside_box || !menu(LinkMenu::MainMenu_connect))
                    break;
                rig.view.checked_com = 1 + how % 4;
                rig.port.fail_open = (how & 4) ? QStringLiteral("Specified device not found") : QString();
                try {
                    rig.link.MainMenu_connectClick();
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
                    rig.link.N7Click();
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
    // Let whatever is still under way run out: replies, time-outs, polls.
    session.tick(300);
    return 0;
}
