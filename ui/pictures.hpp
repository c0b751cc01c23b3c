#pragma once
// The nine block pictures, loaded once and shared by every sprite.

#include <QPixmap>

#include "core/palette.hpp"

namespace ui {

// Picture modes: the number of the checked Picture menu item.
enum PictureMode : int {
    kPictureNone = 1,
    kPictureColours = 2,
    kPictureArrow = 3,  // 3..10 show one symbol on every block: arrow..triangle
    kPictureTriangle = 10,
};

struct Pictures {
    Pictures();

    QPixmap icon;      // the program icon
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
