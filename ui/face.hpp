#pragma once
// The face the window's controls are drawn on. The window is a designed
// picture: its labels' colours (a blue Start, a magenta Pause, a green score,
// black frames) were chosen for the desktop's light standard face, and no
// dark or high-contrast theme can carry them without changing the picture.
// So where the desktop's face is darker than that, the client area and the
// About window keep the light face, and every text and frame reads exactly
// as designed; the menu bar and the message boxes follow the desktop.

#include <QPalette>
#include <QWidget>

namespace ui {

// The desktop's palette when its face is at least as light as Qt's standard
// light face, on which every designed colour reads as designed; that
// standard palette otherwise.
QPalette designedFace(const QPalette& desktop);

// Draws `area` and the controls in it on the designed face.
void useDesignedFace(QWidget& area);

}  // namespace ui
