#pragma once
// The playfield view: every way in which the rules reach the window.
// The window implements it on Qt; the tests implement it with a recording
// fake and a fake clock. Positions and sizes are twips relative to the
// playfield's top-left corner.

#include <cstdint>
#include <string>

#include "core/palette.hpp"

namespace core {

struct Rect {
    float left = 0, top = 0, width = 0, height = 0;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A handle to a block sprite as AddBlock returns it; the falling piece is
// addressed through these, the blocks of the well by name.
struct SpriteRef {
    std::int32_t id = 0;
    friend constexpr bool operator==(SpriteRef, SpriteRef) = default;
};

// String IDs of the texts the rules show (Russian IDs; the view adds the
// language offset).
enum TextId : int {
    kTextStart = 104,
    kTextStop = 105,
    kTextPause = 106,
    kTextGameOver = 129,
};

class PlayfieldView {
public:
    virtual ~PlayfieldView() = default;

    // A new visible 500 x 500 sprite at (left, top), styled by the picture mode.
    virtual SpriteRef AddBlock(const std::string& name, float left, float top, ColorCode code) = 0;
    // Colour (and symbol) changed; place, size and border kept.
    virtual void PaintBlock(SpriteRef sprite, ColorCode code) = 0;
    virtual Rect BlockRect(SpriteRef sprite) const = 0;
    virtual Rect BlockRect(const std::string& name) const = 0;
    virtual void SetBlockRect(SpriteRef sprite, const Rect& rect) = 0;
    virtual void SetBlockRect(const std::string& name, const Rect& rect) = 0;
    virtual void RemoveBlock(const std::string& name) = 0;
    // Removes every block sprite and nothing else.
    virtual void ClearBlocks() = 0;
    // Redraws the playfield at once; handles no input.
    virtual void RefreshField() = 0;

    virtual void ShowNext(ColorCode top, ColorCode middle, ColorCode bottom) = 0;
    virtual void ShowScore(const std::string& text) = 0;
    virtual void ShowSpeed(const std::string& text) = 0;
    // Start/Stop caption and the availability of Pause.
    virtual void SetRunning(bool running) = 0;

    // A modal box with an OK button (UTF-8 text); returns when it is closed.
    virtual void Notify(const std::string& text) = 0;
    virtual void Beep() = 0;

    // Handles every pending window event; when none is pending it may block
    // until the next event arrives or maxSeconds have passed.
    virtual void PumpEvents(double maxSeconds) = 0;
    // Seconds since midnight.
    virtual double Clock() = 0;

    // The text of a Russian string ID in the current language (UTF-8).
    virtual std::string Text(int russianId) const = 0;

    // The rules have asked the program to end at once (Escape, Exit, close):
    // leave the event loop once the rules have unwound.
    virtual void EndProgram() = 0;
};

}  // namespace core
