/*
 * Times a window's appearance from the X server's side: map events tell when it is mapped, and
 * comparing screen pixels with an earlier snapshot tells when it is painted. The constructor
 * connects and subscribes to the root window's events. take_snapshot must then run before the
 * watched program draws, since the snapshot is what later pixels are compared with.
 * watch_for_window returns the window id that close_window needs.
 */
#include "x_screen.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// xcb hands out replies and events as malloc'ed blocks that the caller must release with free.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> owned(T *reply)
{
    return Reply<T>(reply, &std::free);
}

} // namespace

XScreen::XScreen()
{
    int screen_number = 0;
    connection_ = xcb_connect(nullptr, &screen_number);
    // xcb_connect returns an object even when it fails, and that object must be released too. It
    // is done here because the destructor does not run when a constructor throws.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        throw std::runtime_error("cannot connect to the X display");
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screen_number && it.rem; ++i)
        xcb_screen_next(&it);
    screen_ = it.data;
    // Has the server report the mapping of the root's children. Events come only from this request
    // on, so the object must exist before the program maps its window.
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, screen_->root, XCB_CW_EVENT_MASK, &events);
    wm_protocols_ = atom("WM_PROTOCOLS");
    wm_delete_window_ = atom("WM_DELETE_WINDOW");
    net_wm_pid_ = atom("_NET_WM_PID");
    xcb_flush(connection_);
}

XScreen::~XScreen()
{
    if (connection_)
        xcb_disconnect(connection_);
}

xcb_atom_t XScreen::atom(const char *name)
{
    // The 0 asks the server to create the atom if it does not exist yet, so the id is valid even
    // before another client has used the name.
    const auto reply = owned(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void XScreen::take_snapshot()
{
    const auto reply = owned(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, 0, 0, screen_->width_in_pixels,
                      screen_->height_in_pixels, ~0u),
        nullptr));
    if (!reply)
        throw std::runtime_error("cannot read the screen");
    const std::uint8_t *data = xcb_get_image_data(reply.get());
    const int length = xcb_get_image_data_length(reply.get());
    snapshot_.assign(data, data + length);
    // Taken from the image's length so that any row padding is included: 8294400 bytes over 1080
    // rows give 7680.
    stride_ = length / std::max<int>(1, screen_->height_in_pixels);
}

std::uint32_t XScreen::window_pid(xcb_window_t window)
{
    const auto reply = owned(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, net_wm_pid_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // The property is one 32-bit number. A window without it gives 0, which matches no started
    // process.
    if (!reply || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    std::uint32_t pid = 0;
    std::memcpy(&pid, xcb_get_property_value(reply.get()), sizeof pid);
    return pid;
}

// Whether the screen's row `row` from x = left to right differs from the
// snapshot.
bool XScreen::row_changed(int row, int left, int right)
{
    const auto reply = owned(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, static_cast<std::int16_t>(left),
                      static_cast<std::int16_t>(row), static_cast<std::uint16_t>(right - left), 1, ~0u),
        nullptr));
    if (!reply)
        return false;
    const auto length = static_cast<std::size_t>(xcb_get_image_data_length(reply.get()));
    const auto bytes_per_pixel = static_cast<std::size_t>(stride_ / screen_->width_in_pixels);
    // With a stride of 7680 and 4 bytes a pixel, row 270 from x = 100 begins at 270 * 7680 + 100 *
    // 4 = 2074000.
    const std::size_t offset = static_cast<std::size_t>(row) * static_cast<std::size_t>(stride_)
                               + static_cast<std::size_t>(left) * bytes_per_pixel;
    // Keeps the comparison inside the snapshot; with none taken, no row counts as changed.
    if (offset + length > snapshot_.size())
        return false;
    return std::memcmp(xcb_get_image_data(reply.get()), snapshot_.data() + offset, length) != 0;
}

// Three rows across the window's area, at a quarter, half and three
// quarters of its height: a first frame changes all of them.
bool XScreen::area_changed(int x, int y, int width, int height)
{
    const int screen_width = screen_->width_in_pixels;
    const int screen_height = screen_->height_in_pixels;
    // The server refuses an image request that reaches off the screen, so the area is cut to it
    // and kept at least one pixel wide: x = -50 with width 400 becomes 0 to 350.
    const int left = std::clamp(x, 0, screen_width - 1);
    const int right = std::clamp(x + width, left + 1, screen_width);
    return std::ranges::any_of(std::array{1, 2, 3}, [&](int part) {
        return row_changed(std::clamp(y + height * part / 4, 0, screen_height - 1), left, right);
    });
}

// On a time-out the result is returned as far as it got: mapped may be set without painted, or
// neither.
XScreen::Seen XScreen::watch_for_window(pid_t pid, int timeout_ms)
{
    Seen seen;
    const Moment deadline = BenchClock::now() + std::chrono::milliseconds(timeout_ms);
    int x = 0, y = 0, width = 0, height = 0;
    while (BenchClock::now() < deadline) {
        // Empties xcb's own queue before sleeping: events read in while waiting for a reply lie
        // there, and ppoll on the socket would not wake for them.
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
            const auto owned_event = owned(event);
            // The top bit only marks events sent by another client, so it is masked off. Once the
            // window is found, later events are just drained.
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY || seen.mapped)
                continue;
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            if (map->override_redirect || window_pid(map->window) != static_cast<std::uint32_t>(pid))
                continue;
            // Noted before the geometry request, so that its round trip does not count.
            seen.mapped = BenchClock::now();
            seen.window = map->window;
            const auto geometry = owned(
                xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, map->window), nullptr));
            if (geometry) {
                x = geometry->x;
                y = geometry->y;
                width = geometry->width;
                height = geometry->height;
            }
        }
        // xcb_poll_for_event returns null for a broken connection as well as for an empty queue;
        // this tells them apart.
        if (xcb_connection_has_error(connection_))
            throw std::runtime_error("lost the X display");
        if (seen.mapped && area_changed(x, y, width, height)) {
            seen.painted = BenchClock::now();
            return seen;
        }
        // Waiting for the map, sleep on the connection; after it, look at
        // the screen every quarter of a millisecond.
        pollfd pfd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        // Nanoseconds: 0.25 ms once mapped, 5 ms before. The limit also brings the loop back to
        // check the deadline when no event comes.
        const timespec wait{0, seen.mapped ? 250'000 : 5'000'000};
        ::ppoll(&pfd, 1, &wait, nullptr);
    }
    return seen;
}

void XScreen::close_window(xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = wm_protocols_;
    message.data.data32[0] = wm_delete_window_;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window, whatever events it has selected.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(connection_);
}
