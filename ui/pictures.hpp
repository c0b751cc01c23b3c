#pragma once
// The block pictures, loaded once and shared by every sprite. (The program
// icon, the ninth picture, is the window icon's 32 px size: window_icon.hpp.)

#include <QPixmap>

#include "core/choices.hpp"
#include "core/palette.hpp"

namespace ui {

struct Pictures {
    Pictures();

    QPixmap arrow;     // empty (Arrow)
    QPixmap diamond;   // diamond
    QPixmap heart;     // heart
    QPixmap club;      // club
    QPixmap spade;     // spade
    QPixmap ball;      // ball
    QPixmap star;      // star
    QPixmap triangle;  // triangle

    // The symbol every block shows in a symbol mode (3..10).
    const QPixmap* forMode(int pictureMode) const;
    // The symbol of a colour code in Colours mode; null for a code without one.
    const QPixmap* forColour(int code) const;
};

}  // namespace ui
