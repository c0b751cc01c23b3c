#pragma once
// The IDs of the window's texts in resources/strings.txt, each in both
// languages.
// Written by resources/make_strings.py; edit that, not this.

namespace core {

enum TextId : int {
    kTextGameMenu = 101,          // &Game
    kTextOptionsMenu = 102,       // &Options
    kTextHelpMenu = 103,          // &Help
    kTextStart = 104,             // &Start
    kTextStop = 105,              // &Stop
    kTextPause = 106,             // &Pause
    kTextExit = 107,              // E&xit
    kTextColoursMenu = 108,       // &Colors
    kTextPictureMenu = 109,       // &Picture
    kTextIndex = 110,             // &Index...
    kTextAbout = 111,             // &About...
    kTextEasy = 112,              // &5 (Easy)
    kTextNormal = 113,            // &6 (Norm)
    kTextHard = 114,              // &7 (Hard)
    kTextCustomColours = 115,     // &Custom
    kTextPictureNone = 116,       // &None
    kTextPictureColours = 117,    // to &Colors
    kTextPictureArrow = 118,      // &Arrow
    kTextPictureDiamond = 119,    // &Romb
    kTextPictureHeart = 120,      // &Heart
    kTextPictureClub = 121,       // &Cross
    kTextPictureSpade = 122,      // &Piki
    kTextPictureBall = 123,       // &Ball
    kTextPictureStar = 124,       // &Star
    kTextPictureTriangle = 125,   // &Treug
    kTextScore = 126,             // Score:
    kTextSpeed = 127,             // Speed:
    kTextRecords = 128,           // &Records
    kTextGameOver = 129,          // Game Over!
    kTextLanguageMenu = 130,      // &Language
    kTextExitAtStart = 131,       // &Выход
    kTextIndexAtStart = 132,      // &Индекс...
    kTextRussian = 133,           // &Русский
    kTextEnglish = 134,           // &English
    kTextColours3 = 135,          // &3
    kTextColours4 = 136,          // &4
    kTextColours5 = 137,          // &5
    kTextColours6 = 138,          // &6
    kTextColours7 = 139,          // &7
    kTextRecordsNotice = 140,     // Эта функция ещё разрабат...
    kTextPlayfieldName = 141,     // Playfield
    kTextPreviewName = 142,       // Next piece
    kTextScoreName = 143,         // Score
    kTextAboutTitle = 144,        // Stakari v1.0
    kTextAboutMail = 145,         // E-mail:
    kTextAboutWeb = 146,          // Web:
    kTextAboutFoundErrors = 147,  // Если Вы найдете ошибки
    kTextAboutWriteTo = 148,      // пишите на
    kTextColourBlue = 149,        // blue
    kTextColourGreen = 150,       // green
    kTextColourCyan = 151,        // cyan
    kTextColourRed = 152,         // red
    kTextColourMagenta = 153,     // magenta
    kTextColourYellow = 154,      // yellow
    kTextColourWhite = 155,       // white
    kTextEmptyCell = 156,         // empty
    kTextGameStarted = 157,       // Game started
    kTextGameStopped = 158,       // Game stopped
    kTextColumnSpoken = 159,      // column %1
    kTextNextSpoken = 160,        // next: %1
    kTextScoreSpoken = 161,       // score %1
    kTextLandingSpoken = 162,     // row %1, %2
    kTextFloorSpoken = 163,       // floor
    kTextHeightsSpoken = 164,     // heights %1
    kTextChainSpoken = 165,       // chain %1
    kTextPaceMenu = 166,          // Pac&e
    kTextPaceNormal = 167,        // &Normal
    kTextPaceHalf = 168,          // &Half speed
    kTextPaceQuarter = 169,       // &Quarter speed
    kTextReviewRow = 175,         // Row %1: %2
};

}  // namespace core
