#pragma once
// Game: the rules of Stakari and the game loop.
//
// The whole game runs inside startCommand(), which returns only when the game
// is over; window events are handled inside the waits of a fall step, where
// the time interface pumps them. Keys, menu commands and a second Start therefore arrive
// nested inside the loop, and the flags below tell them what they may do.
//
// Ending the program (Escape, Exit, closing the window) may happen several
// games deep: requestEnd() marks it, and every wait, step and loop returns at
// once without another call to the window, so its event loop can return.

#include <array>
#include <cstdint>
#include <string>

#include "core/choices.hpp"
#include "core/input.hpp"
#include "core/palette.hpp"
#include "core/random.hpp"
#include "core/view.hpp"
#include "core/well.hpp"

namespace core {

constexpr double kSubStepSeconds = 0.05;
constexpr int kSubSteps = 10;
// After a pause box the desktop hands the keyboard back to the game's window,
// some only when an animation is over (weston: about a second); a window
// still not active after this long was left for another program.
constexpr double kKeyboardBackSeconds = 3.0;

// Points for one clearing pass that removed `removed` blocks.
std::int32_t pointsFor(int removed);

// The falling piece: three blocks, top to bottom, in one column.
struct Piece {
    std::array<ColourCode, 3> colours{};
    std::array<std::string, 3> names{};
    std::array<SpriteRef, 3> sprites{};
    std::int16_t column = kEntryColumn;
    std::int16_t bottomRow = 0;  // the row the bottom block is falling into
};

class Game {
public:
    // Seeds the colour draw from the clock, as every game does again.
    Game(Drawing& drawing, Host& host, Time& time, RandomSource& random);

    // Commands of the window.
    void startCommand();  // starts a game, or stops the running one
    void pauseCommand();  // the pause box
    void keyDown(Key key);
    void clickBackground();
    void focusLost();
    // Ends the program at once: marks the end and tells the host.
    void requestEnd();
    bool endRequested() const { return ending_; }
    // Colours in play (kMinColours..kMaxColours), as the window's choices set them.
    void setColourCount(int count) { colourCount_ = count; }
    // The fall's waits last `slowdown` times their length (1, the game's own pace).
    void setSlowdown(int slowdown) { slowdown_ = slowdown; }
    // Who hears what happens; no one by default.
    void setEvents(Events& events) { events_ = &events; }

    // The rules; each does nothing while no game runs.
    void spawnPiece();
    void dropPiece();
    void moveDown();
    void moveLeft();
    void moveRight();
    void cycleColours();
    void clearingPass();
    void playGame();
    void wait(double seconds);
    void showPauseBox();
    void drawNextColours();
    bool entryBlocked() const;  // the game-over test after a spawn

    // What the window and the tests may look at.
    bool isRunning() const { return running_; }
    bool fastDrop() const { return fastDrop_; }
    bool clearing() const { return clearing_; }
    std::int16_t removedLastPass() const { return removedLastPass_; }
    std::int32_t score() const { return score_; }
    int colourCount() const { return colourCount_; }
    const Well& well() const { return well_; }
    const Piece& piece() const { return piece_; }
    const std::array<ColourCode, 3>& nextColours() const { return nextColours_; }
    std::int32_t spritesNamed() const { return spritesNamed_; }

private:
    // One clearing pass's grids, indexed [column][row] like the well's.
    using PassGrid = std::array<std::array<std::int16_t, kRows + 1>, kColumns + 1>;

    void moveSideways(int step);
    void movePiece(float dx, float dy);
    ColourCode colourAt(int column, int row) const;  // 0 outside the well

    PassGrid findRuns() const;
    void shrink(const PassGrid& cellMark);
    std::int16_t removeMarked(const PassGrid& cellMark, std::array<int, kLastCode + 1>& byColour);
    void addToScore(std::int16_t removed);
    void collapse();
    bool flagFalling(PassGrid& cellFall) const;
    void animateFall(const PassGrid& cellFall);
    void shiftDown(const PassGrid& cellFall);
    void showFrame();  // a redraw of the clearing animation, held on screen
    void holdWhileAway();
    void seedFromClock();
    // The seconds since a clock reading, also across midnight.
    double secondsSince(double start);
    // Pumps until the window is active or `seconds` have passed; whether it is.
    bool waitForActive(double seconds);

    friend struct GameTestAccess;  // the rules tests set up positions by hand

    Drawing& drawing_;
    Host& host_;
    Time& time_;
    RandomSource& random_;

    // The flags are independent: a Stop during a clearing pass leaves the pass
    // to finish, and a fast drop lasts until the pass after the landing.
    bool running_ = false;
    bool fastDrop_ = false;  // the waits return at once
    bool clearing_ = false;  // keys are ignored
    bool ending_ = false;
    bool holdingAway_ = false;          // holdWhileAway() runs: its own box comes, no other
    std::int16_t removedLastPass_ = 0;  // 16-bit as the rules count them
    std::int32_t score_ = 0;
    int colourCount_ = Choices{}.colourCount;
    int slowdown_ = Choices{}.slowdown;
    int pass_ = 0;  // the clearing pass after the last landing
    Events* events_;

    Well well_;
    Piece piece_;
    std::array<ColourCode, 3> nextColours_{};
    std::int32_t spritesNamed_ = 0;  // the sprite name counter, never reset
};

}  // namespace core
