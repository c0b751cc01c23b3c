#pragma once
// The game's windows have one size. A desktop may still put a window into the
// maximised or full-screen state: Qt's own title bar on Wayland shows a
// maximise button whatever the window's flags, and a compositor may take a
// command or a keyboard shortcut for it. A window that agreed would have to
// take the screen's size, which it cannot; weston even ends the program for
// it. So such a window goes back to its normal state at once, keeping its size
// and place.

class QWidget;

namespace ui {

// Keeps `window` (a top-level widget of fixed size) in its normal state.
void keepNormalState(QWidget& window);

}  // namespace ui
