#include "core/game.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/text.hpp"

namespace core {

namespace {

constexpr float kSubStepTwips = static_cast<float>(kCellTwips) / kSubSteps;  // 50
constexpr int kShrinkSteps = 5;
constexpr float kShrinkTwips = 50;  // per step, on width and height
constexpr int kFallSteps = 5;
constexpr float kFallStepTwips = static_cast<float>(kCellTwips) / kFallSteps;  // 100

// The four directions a run is followed in, as (column, row) steps; none points
// up or left, so a run is found from its upper or left end.
constexpr std::array<std::array<int, 2>, 4> kRunDirections{{
    {0, 1},   // down
    {1, 1},   // down-right
    {-1, 1},  // down-left
    {1, 0},   // right
}};

// Waiting for the player, a pump blocks this long at most between looks at the window.
constexpr double kAwayPumpSeconds = 1.0;
constexpr double kForever = std::numeric_limits<double>::infinity();

Events& noOneListens()
{
    static Events none;
    return none;
}

bool insideWell(int column, int row) { return column >= 1 && column <= kColumns && row >= 1 && row <= kRows; }

}  // namespace

std::int32_t pointsFor(int removed)
{
    if (removed <= 0) return 0;
    if (removed == 3) return 300;
    if (removed <= 6) return 100 * removed + 100;
    return 200 * removed + 200;
}

Game::Game(Drawing& drawing, Host& host, Time& time, RandomSource& random)
    : drawing_(drawing), host_(host), time_(time), random_(random), events_(&noOneListens())
{
    seedFromClock();
}

// --- Commands of the window ---------------------------------------------------

void Game::startCommand()
{
    if (ending_) return;
    if (running_) {  // a Start during a game is the Stop command
        running_ = false;
        drawing_.setRunning(false);
        return;
    }
    drawNextColours();
    running_ = true;
    drawing_.setRunning(true);
    score_ = 0;
    drawing_.showScore(scoreText(score_));
    drawing_.showSpeed("1");
    playGame();
}

void Game::pauseCommand() { showPauseBox(); }

void Game::keyDown(Key key)
{
    if (ending_) return;
    if (running_) {
        if (clearing_) return;
        switch (key) {
        case Key::Up: cycleColours(); break;
        case Key::Left: moveLeft(); break;
        case Key::Right: moveRight(); break;
        case Key::Down: fastDrop_ = true; break;
        case Key::Space: showPauseBox(); break;
        default: break;
        }
    }
    if (key == Key::Escape) requestEnd();
}

void Game::clickBackground()
{
    if (running_) showPauseBox();
}

void Game::focusLost()
{
    if (ending_ || holdingAway_) return;
    if (!running_ || host_.windowState() == WindowState::Active) return showPauseBox();
    // The player went to another program or minimised the window: the box
    // waits for them, taking nothing from the program they went to and
    // putting nothing on the desktop, and the fall is held meanwhile.
    holdingAway_ = true;
    const bool back = waitForActive(kForever);
    holdingAway_ = false;
    if (back) showPauseBox();
}

void Game::requestEnd()
{
    if (ending_) return;
    ending_ = true;
    host_.endProgram();
}

// --- The game loop ------------------------------------------------------------

void Game::playGame()
{
    well_.reset();
    drawing_.clearBlocks();
    score_ = 0;
    seedFromClock();

    while (running_) {
        spawnPiece();
        if (entryBlocked()) break;
        events_->pieceSpawned();
        dropPiece();
        if (ending_) return;
        pass_ = 0;
        do {
            removedLastPass_ = 0;
            clearing_ = true;
            clearingPass();
            clearing_ = false;
            fastDrop_ = false;
        } while (removedLastPass_ != 0);
    }

    events_->gameOver();
    host_.notify(host_.text(kTextGameOver));
    if (ending_) return;
    drawing_.setRunning(false);
    running_ = false;
}

void Game::wait(double seconds)
{
    if (!running_ || fastDrop_ || ending_) return;
    const double start = time_.clock();
    double left = seconds;
    do {
        time_.pumpEvents(left);
        if (ending_) return;
        left = seconds - secondsSince(start);
    } while (left > 0);
}

void Game::seedFromClock() { random_.seed(static_cast<std::uint32_t>(std::llround(time_.clock() * 1000.0))); }

double Game::secondsSince(double start)
{
    const double now = time_.clock();
    return now >= start ? now - start : now + kSecondsPerDay - start;  // past midnight
}

void Game::showPauseBox()
{
    // Held for a player who is away, the hold shows its own box when they are back.
    if (ending_ || holdingAway_) return;
    host_.notify(pauseText(host_.text(kTextPause)));
    if (running_ && !ending_) holdWhileAway();
}

// A game runs only while its window is active. When a pause box has closed
// and the keyboard does not come back (the desktop gave it to another
// program, or the window is minimised), the fall stays held until the window
// is active again, and then the pause box comes again: one at a time.
void Game::holdWhileAway()
{
    if (holdingAway_) return;
    holdingAway_ = true;
    while (!waitForActive(kKeyboardBackSeconds) && waitForActive(kForever))
        host_.notify(pauseText(host_.text(kTextPause)));
    holdingAway_ = false;
}

bool Game::waitForActive(double seconds)
{
    if (ending_) return false;
    if (host_.windowState() == WindowState::Active) return true;
    const double start = time_.clock();
    for (;;) {
        const double left = seconds - secondsSince(start);
        if (left <= 0) return false;
        time_.pumpEvents(std::min(left, kAwayPumpSeconds));
        if (ending_) return false;
        if (host_.windowState() == WindowState::Active) return true;
    }
}

// --- The falling piece --------------------------------------------------------

void Game::drawNextColours()
{
    const CodesInPlay inPlay = codesInPlay(colourCount_);
    for (ColourCode& code : nextColours_) {
        // r * colourCount can round up to colourCount in single precision, and a
        // generator may return 1.0 itself: keep the draw inside the table.
        const int drawn = static_cast<int>(random_.next() * static_cast<float>(colourCount_));
        code = inPlay[std::clamp(drawn, 0, colourCount_ - 1)];
    }
    drawing_.showNext(nextColours_[0], nextColours_[1], nextColours_[2]);
}

void Game::spawnPiece()
{
    if (!running_) return;
    piece_.column = kEntryColumn;
    piece_.colours = nextColours_;
    drawNextColours();
    for (int block = 2; block >= 0; --block) {  // bottom, middle, top
        ++spritesNamed_;
        piece_.names[block] = pieceBlockName(spritesNamed_);
        piece_.sprites[block] =
            drawing_.addBlock(piece_.names[block], cellLeft(piece_.column), cellTop(block + 1), piece_.colours[block]);
    }
}

bool Game::entryBlocked() const
{
    // Any occupied entry cell ends the game: a piece spawned over a block
    // would overwrite it in the grids and leave its sprite behind.
    for (int row = 1; row <= 3; ++row)
        if (well_.cellColour[piece_.column][row] > 0) return true;
    return false;
}

void Game::dropPiece()
{
    if (!running_) return;
    for (int i = 4; i <= kFloorRow; ++i) {
        if (ending_) return;
        if (well_.cellColour[piece_.column][i] == 0) {
            piece_.bottomRow = static_cast<std::int16_t>(i);
            moveDown();
            continue;
        }
        for (int block = 0; block < 3; ++block) {
            well_.cellColour[piece_.column][i - 3 + block] = piece_.colours[block];
            well_.cellName[piece_.column][i - 3 + block] = piece_.names[block];
        }
        events_->pieceLanded();
        return;
    }
}

void Game::moveDown()
{
    if (!running_) return;
    for (int step = 0; step < kSubSteps; ++step) {
        movePiece(0, kSubStepTwips);
        drawing_.refreshField();
        wait(kSubStepSeconds * slowdown_);
        if (ending_) return;
    }
}

void Game::moveLeft() { moveSideways(-1); }
void Game::moveRight() { moveSideways(+1); }

void Game::moveSideways(int step)
{
    if (!running_) return;
    const int neighbour = piece_.column + step;
    const int occupied = colourAt(neighbour, piece_.bottomRow - 2) + colourAt(neighbour, piece_.bottomRow - 1) +
                         colourAt(neighbour, piece_.bottomRow);
    if (occupied != 0 || (step < 0 && piece_.column == 1) || (step > 0 && piece_.column == kColumns))
        return events_->moveBlocked();
    movePiece(static_cast<float>(step * kCellTwips), 0);
    piece_.column = static_cast<std::int16_t>(piece_.column + step);
    events_->pieceMoved();
}

void Game::cycleColours()
{
    if (!running_) return;
    std::rotate(piece_.colours.begin(), piece_.colours.end() - 1, piece_.colours.end());  // bottom wraps to the top
    for (int block = 0; block < 3; ++block) drawing_.paintBlock(piece_.sprites[block], piece_.colours[block]);
    host_.beep();
    events_->pieceCycled();
}

void Game::movePiece(float dx, float dy)
{
    for (const SpriteRef sprite : piece_.sprites) {
        Rect rect = drawing_.blockRect(sprite);
        rect.left += dx;
        rect.top += dy;
        drawing_.setBlockRect(sprite, rect);
    }
}

ColourCode Game::colourAt(int column, int row) const
{
    const bool inGrid = column >= 0 && column <= kColumns + 1 && row >= 0 && row <= kFloorRow;
    return inGrid ? well_.cellColour[column][row] : kEmpty;
}

// --- The clearing pass --------------------------------------------------------

void Game::clearingPass()
{
    if (!running_) return;
    const PassGrid cellMark = findRuns();
    shrink(cellMark);
    std::array<int, kLastCode + 1> byColour{};
    const std::int16_t removed = removeMarked(cellMark, byColour);
    if (removed == 0) return;
    addToScore(removed);
    collapse();
    removedLastPass_ = removed;
    host_.beep();
    events_->passCleared(++pass_, byColour);
}

Game::PassGrid Game::findRuns() const
{
    PassGrid cellMark{};
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const ColourCode color = well_.cellColour[column][row];
            if (color <= 0) continue;
            for (const auto& [dc, dr] : kRunDirections) {
                int length = 1;
                while (insideWell(column + dc * length, row + dr * length) &&
                       well_.cellColour[column + dc * length][row + dr * length] == color)
                    ++length;
                if (length < 3) continue;
                for (int k = 0; k < length; ++k) cellMark[column + dc * k][row + dr * k] = 1;
            }
        }
    }
    return cellMark;
}

void Game::shrink(const PassGrid& cellMark)
{
    for (int step = 0; step < kShrinkSteps; ++step) {
        for (int row = 1; row <= kRows; ++row) {
            for (int column = 1; column <= kColumns; ++column) {
                if (cellMark[column][row] != 1) continue;
                showFrame();
                const std::string& name = well_.cellName[column][row];
                Rect rect = drawing_.blockRect(name);
                rect.left += kShrinkTwips / 2;
                rect.top += kShrinkTwips / 2;
                rect.width -= kShrinkTwips;
                rect.height -= kShrinkTwips;
                drawing_.setBlockRect(name, rect);
            }
        }
    }
}

std::int16_t Game::removeMarked(const PassGrid& cellMark, std::array<int, kLastCode + 1>& byColour)
{
    std::int16_t removed = 0;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            if (cellMark[column][row] != 1) continue;
            drawing_.removeBlock(well_.cellName[column][row]);
            if (isColourCode(well_.cellColour[column][row])) ++byColour[well_.cellColour[column][row]];
            well_.cellColour[column][row] = kEmpty;
            well_.cellName[column][row].clear();
            ++removed;
        }
    }
    return removed;
}

void Game::addToScore(std::int16_t removed)
{
    // The score stops at the largest value it can hold instead of wrapping.
    const std::int32_t points = pointsFor(removed);
    score_ = score_ > std::numeric_limits<std::int32_t>::max() - points ? std::numeric_limits<std::int32_t>::max()
                                                                        : score_ + points;
    if (score_ == 1000)
        drawing_.showSpeed("2");
    else if (score_ == 3000)
        drawing_.showSpeed("3");
    drawing_.showScore(scoreText(score_));
}

void Game::collapse()
{
    PassGrid cellFall{};
    while (flagFalling(cellFall)) {
        animateFall(cellFall);
        shiftDown(cellFall);
    }
}

bool Game::flagFalling(PassGrid& cellFall) const
{
    cellFall = {};
    bool any = false;
    for (int row = 1; row < kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            if (well_.cellColour[column][row] <= 0) continue;
            for (int below = row + 1; below <= kRows; ++below) {
                if (well_.cellColour[column][below] == 0) {
                    cellFall[column][row] = 1;
                    any = true;
                    break;
                }
            }
        }
    }
    return any;
}

void Game::animateFall(const PassGrid& cellFall)
{
    for (int step = 0; step < kFallSteps; ++step) {
        for (int row = 1; row < kRows; ++row) {
            for (int column = 1; column <= kColumns; ++column) {
                if (cellFall[column][row] != 1) continue;
                const std::string& name = well_.cellName[column][row];
                Rect rect = drawing_.blockRect(name);
                rect.top += kFallStepTwips;
                drawing_.setBlockRect(name, rect);
            }
        }
        showFrame();
    }
}

void Game::showFrame()
{
    // The pass handles no events: it sleeps through its frames, and keys
    // pressed meanwhile wait in the queue for the next fall.
    drawing_.refreshField();
    time_.holdFrame();
}

void Game::shiftDown(const PassGrid& cellFall)
{
    const auto fallsOrEmpty = [&](int column, int row) {
        return cellFall[column][row] == 1 || well_.cellColour[column][row] == 0;
    };
    for (int row = kRows; row >= 2; --row) {
        for (int column = 1; column <= kColumns; ++column) {
            if (!fallsOrEmpty(column, row)) continue;
            well_.cellColour[column][row] = well_.cellColour[column][row - 1];
            well_.cellName[column][row] = well_.cellName[column][row - 1];
        }
    }
    for (int column = 1; column <= kColumns; ++column) {
        if (!fallsOrEmpty(column, 1)) continue;
        well_.cellColour[column][1] = kEmpty;
        well_.cellName[column][1].clear();
    }
}

}  // namespace core
