#pragma once

#include <QMargins>
#include <QRect>

// What an X desktop tells of the room it leaves a window, asked over the application's own
// connection. On any other platform both give what Qt already knows.

// The frame the window manager will put round a window of the program's, in device
// pixels: what it says when asked before the window is mapped (_NET_REQUEST_FRAME_EXTENTS),
// a usual title bar and border when it does not answer, none without a manager.
QMargins X11WindowFrame();

// The room `available` (a screen's available area, in device pixels) leaves where the
// manager gives no work area of its own (_NET_WORKAREA), as i3 does: less what each dock
// beside it keeps by its strut.
QRect X11RoomLessDocks(const QRect& available);
