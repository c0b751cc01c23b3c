#pragma once
// Game: the rules of Stakari and the game loop.
//
// The whole game runs inside startCommand(), which returns only when the game
// is over; window events are handled inside the waits of a fall step, where
// the view pumps them. Keys, menu commands and a second Start therefore arrive
// nested inside the loop, and the flags below tell them what they may do.
//
// Ending the program (Escape, Exit, closing the window) may happen several
// games deep: requestEnd() marks it, and every wait, step and loop returns at
// once without another view call, so the window's event loop can return.

#include <array>
#include <cstdint>
#include <string>

#include "core/palette.hpp"
#include "core/random.hpp"
#include "core/view.hpp"
#include "core/well.hpp"

namespace core {

// Virtual-key codes of the keys the playfield understands.
enum Key : int {
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
};

constexpr double kSubStepSeconds = 0.05;
constexpr int kSubSteps = 10;
constexpr double kSecondsPerDay = 86400.0;

// Points for one clearing pass that removed `removed` blocks.
std::int32_t pointsFor(int removed);

class Game {
public:
    Game(PlayfieldView& view, RandomSource& random);

    // Commands of the window.
    void startCommand();  // starts a game, or stops the running one
    void pauseCommand();  // the pause box
    void keyDown(int virtualKey);
    void clickBackground();
    void focusLost();
    // Ends the program at once: marks the end and tells the view.
    void requestEnd();
    bool endRequested() const { return ending_; }
    bool isRunning() const { return game != 0; }

    // The rules; each does nothing while no game runs.
    void spawnPiece();
    void dropPiece();
    void moveDown();
    void moveLeft();
    void moveRight();
    void cycleColours();
    void clearingPass();
    void playGame();
    void wait(double tm);
    void showPauseBox();
    void drawNextColours();
    bool entryBlocked() const;  // the game-over test after a spawn

    // Flags and counters (16-bit as the rules define them).
    std::int16_t game = 0;      // -1 while a game runs
    std::int16_t notPause = 0;  // 1: waits return at once (fast drop)
    std::int16_t Bloking = 0;   // 1 while a clearing pass runs
    std::int16_t klip = 0;      // blocks removed by the last clearing pass
    std::int32_t och = 0;       // the score

    int colourCount = 5;  // colours in play, 3..7; set by the window's commands

    Well well;

    // The falling piece, top/middle/bottom, and the next one.
    std::array<ColourCode, 3> pieceColours{};
    std::array<std::string, 3> pieceName{};
    std::array<SpriteRef, 3> tcsp{};
    std::int16_t clm1 = kEntryColumn;
    std::int16_t rd1 = 0;
    std::array<ColourCode, 3> nextColours{};

    std::int32_t nameid = 0;  // sprite name counter, never reset

private:
    // One clearing pass's grids, indexed [column][row] like the well's.
    using PassGrid = std::array<std::array<std::int16_t, kRows + 1>, kColumns + 1>;

    void moveSideways(int step);
    void movePiece(float dx, float dy);
    ColourCode colourAt(int column, int row) const;  // 0 outside the well

    PassGrid findRuns() const;
    void shrink(const PassGrid& cellMark);
    std::int16_t removeMarked(const PassGrid& cellMark);
    void addToScore(std::int16_t removed);
    void collapse();
    bool flagFalling(PassGrid& cellFall) const;
    void animateFall(const PassGrid& cellFall);
    void shiftDown(const PassGrid& cellFall);

    PlayfieldView& view_;
    RandomSource& random_;
    bool ending_ = false;
};

}  // namespace core
