// The X display as a user sees it: which windows are mapped, and what is on
// the screen. Used to time the real program's start from outside it.
#pragma once

#include "bench_clock.h"

#include <sys/types.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

class XScreen {
public:
    // Connects to $DISPLAY; throws std::runtime_error when it cannot.
    XScreen();
    ~XScreen();
    XScreen(const XScreen &) = delete;
    XScreen &operator=(const XScreen &) = delete;

    // Notes what the whole screen shows now.
    void take_snapshot();

    struct Seen {
        xcb_window_t window = 0;
        std::optional<Moment> mapped;  // the window of process `pid` was mapped
        std::optional<Moment> painted; // pixels in its area first differ from the snapshot
    };
    // Waits for the first top-level window of process `pid` (by _NET_WM_PID)
    // to be mapped and then painted, at most timeout_ms.
    Seen watch_for_window(pid_t pid, int timeout_ms);

    // Asks the window to close, as a window manager's close button does.
    void close_window(xcb_window_t window);

private:
    xcb_atom_t atom(const char *name);
    std::uint32_t window_pid(xcb_window_t window);
    bool area_changed(int x, int y, int width, int height);
    bool row_changed(int row, int left, int right);

    xcb_connection_t *connection_ = nullptr;
    xcb_screen_t *screen_ = nullptr;
    std::vector<std::uint8_t> snapshot_;
    int stride_ = 0; // bytes a row of the snapshot
    xcb_atom_t wm_protocols_ = 0;
    xcb_atom_t wm_delete_window_ = 0;
    xcb_atom_t net_wm_pid_ = 0;
};
