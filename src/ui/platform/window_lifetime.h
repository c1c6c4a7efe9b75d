// How the program's windows end and come back.
//
// A window may end behind the program's back: another X client destroys it
// (xdotool windowclose, xkill), or a window manager that crashes takes it
// along. Qt then still takes the window for shown, and a show() brings
// nothing back. The program follows such ends: the window is hidden, as if
// the user had closed it, and its native window let go, so that the next
// showing makes a new one. The windows react to the hiding as to any other
// (the pattern editor as to "Отменить"); a window kept shown (the main
// window) comes back at once.
#pragma once

#include <QWidget>

// Starts following the ends of the native windows of all the program's
// windows (on X11; elsewhere there is nothing to follow). Once is enough;
// later calls do nothing.
void follow_native_window_ends();

// What happens when the native window `id` of one of the program's windows
// has been destroyed from outside. The X11 follower calls it; so can a test.
void native_window_ended(WId id);

// The window comes back whenever its native window ends from outside.
void keep_shown(QWidget &window);

// A window of its own owned by another window that takes input even while
// its owner is disabled (as the main window is while the pattern editor is
// open): Qt would disable it with its owner.
void keep_enabled(QWidget &window);

// Shows a window of its own, restored when minimized; also one whose native
// window has ended (from outside, or by QWindow::destroy()), which a plain
// show() would leave hidden.
void show_window(QWidget &window);

// show_window(), then to the front with the focus.
void bring_up(QWidget &window);
