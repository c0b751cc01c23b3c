#pragma once
// The IDs of the window's texts in resources/strings.txt: the Russian ID;
// the English text is kEnglishOffset further on.
// Written by resources/make_strings.py; edit that, not this.

namespace core {

constexpr int kEnglishOffset = 30;

enum TextId : int {
    kTextGameMenu = 101,         // &Game
    kTextOptionsMenu = 102,      // &Options
    kTextHelpMenu = 103,         // &Help
    kTextStart = 104,            // &Start
    kTextStop = 105,             // &Stop
    kTextPause = 106,            // &Pause
    kTextExit = 107,             // E&xit
    kTextColoursMenu = 108,      // &Colors
    kTextPictureMenu = 109,      // &Picture
    kTextIndex = 110,            // &Index...
    kTextAbout = 111,            // &About...
    kTextEasy = 112,             // &5 (Easy)
    kTextNormal = 113,           // &6 (Norm)
    kTextHard = 114,             // &7 (Hard)
    kTextCustomColours = 115,    // &Custom
    kTextPictureNone = 116,      // &None
    kTextPictureColours = 117,   // to &Colors
    kTextPictureArrow = 118,     // &Arrow
    kTextPictureDiamond = 119,   // &Romb
    kTextPictureHeart = 120,     // &Heart
    kTextPictureClub = 121,      // &Cross
    kTextPictureSpade = 122,     // &Piki
    kTextPictureBall = 123,      // &Ball
    kTextPictureStar = 124,      // &Star
    kTextPictureTriangle = 125,  // &Treug
    kTextScore = 126,            // Score:
    kTextSpeed = 127,            // Speed:
    kTextRecords = 128,          // &Records
    kTextGameOver = 129,         // Game Over!
    kTextLanguageMenu = 130,     // &Language
};

}  // namespace core
