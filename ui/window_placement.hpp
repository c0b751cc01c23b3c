#pragma once
// Where the game's windows open: centred on the screen by their outer size,
// title bar, menu bar and borders included, and kept inside the screen's
// available area (a window larger than it keeps its title bar and menu bar
// on the screen). A window manager tells that frame only after the window
// is mapped (on X11 by _NET_FRAME_EXTENTS), so the window is placed once
// before it is shown, as if it had no frame, and again when the frame first
// becomes known. Without a window manager there
// is no frame and the first placement stands. On Wayland the compositor
// places every window and a program cannot: nothing is done there.

class QWidget;

namespace ui {

void centreOnScreen(QWidget& window);

}  // namespace ui
