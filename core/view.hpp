#pragma once
// The view: every way in which the rules reach the window, in three jobs -
// drawing, the host program around the game, and time. The window implements
// each on Qt; the tests implement them with one recording fake and a fake
// clock. Positions and sizes are twips relative to the playfield's top-left
// corner.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/palette.hpp"
#include "core/text_ids.hpp"

namespace core {

struct Rect {
    float left = 0, top = 0, width = 0, height = 0;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A handle to a block sprite as addBlock returns it; the falling piece is
// addressed through these, the blocks of the well by name.
struct SpriteRef {
    std::int32_t id = 0;
    friend constexpr bool operator==(SpriteRef, SpriteRef) = default;
};

// Every block sprite's name begins so: clearBlocks removes the sprites named
// so and nothing else. The rules name their blocks "lbl1", "lbl2", ...
inline constexpr std::string_view kBlockPrefix = "lb";
inline std::string pieceBlockName(std::int32_t number)
{
    return std::string(kBlockPrefix) + "l" + std::to_string(number);
}

// Sprites, labels and the redraw.
class Drawing {
public:
    virtual ~Drawing() = default;

    // A new visible 500 x 500 sprite at (left, top), styled by the picture mode.
    virtual SpriteRef addBlock(const std::string& name, float left, float top, ColourCode code) = 0;
    // Colour (and symbol) changed; place, size and border kept.
    virtual void paintBlock(SpriteRef sprite, ColourCode code) = 0;
    virtual Rect blockRect(SpriteRef sprite) const = 0;
    virtual Rect blockRect(const std::string& name) const = 0;
    virtual void setBlockRect(SpriteRef sprite, const Rect& rect) = 0;
    virtual void setBlockRect(const std::string& name, const Rect& rect) = 0;
    virtual void removeBlock(const std::string& name) = 0;
    // Removes every block sprite and nothing else.
    virtual void clearBlocks() = 0;
    // Redraws the playfield at once; handles no input.
    virtual void refreshField() = 0;

    virtual void showNext(ColourCode top, ColourCode middle, ColourCode bottom) = 0;
    virtual void showScore(const std::string& text) = 0;
    virtual void showSpeed(const std::string& text) = 0;
    // Start/Stop caption and the availability of Pause.
    virtual void setRunning(bool running) = 0;
};

// Where the game's window stands with the player: it has the keyboard, or
// another program has it, or it is minimised.
enum class WindowState { Active, Inactive, Minimised };

// The program around the game: boxes, the bell, texts, the window's state
// and the end.
class Host {
public:
    virtual ~Host() = default;

    // A modal box with an OK button (UTF-8 text); returns when it is closed.
    // Opened while the window is not active, it leaves the keyboard where it
    // is: the player finds it when they come back.
    virtual void notify(const std::string& text) = 0;
    virtual void beep() = 0;
    // The text of an ID in the current language (UTF-8).
    virtual std::string text(TextId id) const = 0;
    virtual WindowState windowState() const = 0;
    // The rules have asked the program to end at once (Escape, Exit, close):
    // leave the event loop once the rules have unwound.
    virtual void endProgram() = 0;
};

// The waits' time: the event pump and the clock; and the animation's frames.
class Time {
public:
    virtual ~Time() = default;

    // Handles every pending window event; when none is pending it may block
    // until the next event arrives or maxSeconds have passed.
    virtual void pumpEvents(double maxSeconds) = 0;
    // Seconds since midnight.
    virtual double clock() = 0;
    // Keeps the frame just drawn on screen for kFrameSeconds: sleeps, and
    // handles no event, so that nothing runs in the middle of an animation.
    virtual void holdFrame() = 0;
};

// What happened in a game, for whoever tells it as it goes (a screen
// reader's words, event sounds). The rules call these after their own
// drawing, and nothing may wait or call back into the rules; each does
// nothing unless overridden.
class Events {
public:
    virtual ~Events() = default;

    virtual void pieceSpawned() {}
    virtual void pieceMoved() {}   // a column sideways
    virtual void pieceCycled() {}  // its colours turned
    virtual void moveBlocked() {}  // by the wall or a taller column
    virtual void pieceLanded() {}
    // One clearing pass (1, 2, ... after a landing) removed `removed[code]`
    // blocks of each colour code; the score is already the new one.
    virtual void passCleared(int /*pass*/, const std::array<int, kLastCode + 1>& /*removed*/) {}
    virtual void gameOver() {}  // before the game-over box
};

inline constexpr double kSecondsPerDay = 86400.0;  // the clock starts again at midnight

// One frame at 60 Hz: how long each picture of the clearing animation stays.
inline constexpr double kFrameSeconds = 1.0 / 60.0;

}  // namespace core
