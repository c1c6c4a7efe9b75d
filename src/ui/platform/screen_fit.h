// Windows that fit the screen they open on.
//
// A window keeps the position and size it was given where the screen's
// available area holds it whole, frame included. Otherwise it is made no
// larger than that area (within the sizes the window itself allows) and
// moved by the least distance into it. A window that the window manager
// places (it was given no position) is sized to fit before it is shown, and
// moved into the area afterwards if it was placed partly outside. The frame
// of a window is known only once the window manager has framed it: the
// first fitting assumes the frame of another window of the program (none
// before the first), and the window is fitted again when its own frame is
// known.
#pragma once

#include <QRect>

class QWidget;

// Fits the window to the available area of the screen it opens on: the
// screen at its given position, or that of the active window, or the
// primary one. Call it right before showing the window.
void fit_to_screen(QWidget &window);

// The same on a given area (in the coordinates of the desktop), for tests.
void fit_to_area(QWidget &window, const QRect &area);

// The frame `frame` moved by the least distance to lie inside `area`; to
// the area's top-left corner in a direction in which it is larger.
QRect moved_inside(const QRect &frame, const QRect &area);
