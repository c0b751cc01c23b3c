#pragma once
// The nine block pictures, loaded once and shared by every sprite.

#include <QPixmap>

#include "core/palette.hpp"

namespace ui {

// Picture modes: the number of the checked Picture menu item.
enum PictMode : int {
    kPictNone = 1,
    kPictColors = 2,
    kPictArrow = 3,  // 3..10 show one symbol on every block: bmp2..bmp9
    kPictTreug = 10,
};

struct Pictures {
    Pictures();

    QPixmap bmp1;  // the program icon
    QPixmap bmp2;  // empty (Arrow)
    QPixmap bmp3;  // diamond
    QPixmap bmp4;  // heart
    QPixmap bmp5;  // club
    QPixmap bmp6;  // spade
    QPixmap bmp7;  // ball
    QPixmap bmp8;  // star
    QPixmap bmp9;  // triangle

    // The symbol every block shows in a symbol mode (3..10).
    const QPixmap* forMode(int pictMode) const;
    // The symbol of a colour code in Colours mode; null for a code without one.
    const QPixmap* forColor(int code) const;
};

}  // namespace ui
