#pragma once
// The player's choices, the ranges they may take and what a new player
// starts with. The rules read the colour count, the window shows the picture
// and speaks the language, and the settings file keeps all three.

namespace core {

enum class Language { Russian, English };

// Colours in play: the Colours menu offers each count from kMinColours to kMaxColours.
constexpr int kMinColours = 3;
constexpr int kMaxColours = 7;

// Picture modes, numbered as the Picture menu lists them.
enum PictureMode : int {
    kPictureNone = 1,     // plain blocks with a border
    kPictureColours = 2,  // each colour its own symbol
    kPictureArrow = 3,    // 3..10 show one symbol on every block: arrow..triangle
    kPictureTriangle = 10,
};
constexpr int kFirstPicture = kPictureNone;
constexpr int kLastPicture = kPictureTriangle;

// The pace of the fall: the game's own, or slowed for a player who listens
// to a screen reader.
constexpr int kSlowdowns[] = {1, 2, 4};

struct Choices {
    Language language = Language::Russian;
    int colourCount = 5;
    int pictureMode = kPictureColours;
    int slowdown = 1;  // one of kSlowdowns

    bool operator==(const Choices&) const = default;
};

constexpr bool isColourCount(int count) { return count >= kMinColours && count <= kMaxColours; }
constexpr bool isPictureMode(int mode) { return mode >= kFirstPicture && mode <= kLastPicture; }
constexpr bool isSlowdown(int slowdown) { return slowdown == 1 || slowdown == 2 || slowdown == 4; }

}  // namespace core
