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

bool insideWell(int column, int row) { return column >= 1 && column <= kColumns && row >= 1 && row <= kRows; }

}  // namespace

std::int32_t pointsFor(int removed)
{
    if (removed <= 0) return 0;
    if (removed == 3) return 300;
    if (removed <= 6) return 100 * removed + 100;
    return 200 * removed + 200;
}

Game::Game(PlayfieldView& view, RandomSource& random) : view_(view), random_(random) {}

// --- Commands of the window ---------------------------------------------------

void Game::startCommand()
{
    if (ending_) return;
    if (game != 0) {  // a Start during a game is the Stop command
        game = 0;
        view_.setRunning(false);
        return;
    }
    drawNextColours();
    game = -1;
    view_.setRunning(true);
    och = 0;
    view_.showScore(scoreText(och));
    view_.showSpeed("1");
    playGame();
}

void Game::pauseCommand() { showPauseBox(); }

void Game::keyDown(int virtualKey)
{
    if (ending_) return;
    if (game != 0) {
        if (Bloking == 1) return;
        switch (virtualKey) {
        case kKeyUp: cycleColours(); break;
        case kKeyLeft: moveLeft(); break;
        case kKeyRight: moveRight(); break;
        case kKeyDown: notPause = 1; break;
        case kKeySpace: showPauseBox(); break;
        default: break;
        }
    }
    if (virtualKey == kKeyEscape) requestEnd();
}

void Game::clickBackground()
{
    if (game != 0) showPauseBox();
}

void Game::focusLost() { showPauseBox(); }

void Game::requestEnd()
{
    if (ending_) return;
    ending_ = true;
    view_.endProgram();
}

// --- The game loop ------------------------------------------------------------

void Game::playGame()
{
    well.reset();
    view_.clearBlocks();
    och = 0;
    random_.seed(static_cast<std::uint32_t>(std::llround(view_.clock() * 1000.0)));

    while (game != 0) {
        spawnPiece();
        if (entryBlocked()) break;
        dropPiece();
        if (ending_) return;
        do {
            klip = 0;
            Bloking = 1;
            clearingPass();
            Bloking = 0;
            notPause = 0;
        } while (klip != 0);
    }

    view_.notify(view_.text(kTextGameOver));
    if (ending_) return;
    view_.setRunning(false);
    game = 0;
}

void Game::wait(double tm)
{
    if (game == 0 || notPause == 1 || ending_) return;
    const double start = view_.clock();
    double left = tm;
    do {
        view_.pumpEvents(left);
        if (ending_) return;
        const double now = view_.clock();
        const double elapsed = now >= start ? now - start : now + kSecondsPerDay - start;  // past midnight
        left = tm - elapsed;
    } while (left > 0);
}

void Game::showPauseBox()
{
    if (ending_) return;
    view_.notify(pauseText(view_.text(kTextPause)));
}

// --- The falling piece --------------------------------------------------------

void Game::drawNextColours()
{
    for (ColourCode& code : nextColours) {
        // r * colourCount can round up to colourCount in single precision, and a
        // generator may return 1.0 itself: keep the draw inside the table.
        const int drawn = static_cast<int>(random_.next() * static_cast<float>(colourCount));
        code = static_cast<ColourCode>(kFirstCode + std::clamp(drawn, 0, colourCount - 1));
        if (colourCount == 5 && code == kFirstCode) code = 14;
    }
    view_.showNext(nextColours[0], nextColours[1], nextColours[2]);
}

void Game::spawnPiece()
{
    if (game == 0) return;
    clm1 = kEntryColumn;
    pieceColours = nextColours;
    drawNextColours();
    for (int block = 2; block >= 0; --block) {  // bottom, middle, top
        ++nameid;
        pieceName[block] = "lbl" + std::to_string(nameid);
        tcsp[block] = view_.addBlock(pieceName[block], cellLeft(clm1), cellTop(block + 1), pieceColours[block]);
    }
}

bool Game::entryBlocked() const
{
    // Any occupied entry cell ends the game: a piece spawned over a block
    // would overwrite it in the grids and leave its sprite behind.
    for (int row = 1; row <= 3; ++row)
        if (well.cellColour[clm1][row] > 0) return true;
    return false;
}

void Game::dropPiece()
{
    if (game == 0) return;
    for (int i = 4; i <= kFloorRow; ++i) {
        if (ending_) return;
        if (well.cellColour[clm1][i] == 0) {
            rd1 = static_cast<std::int16_t>(i);
            moveDown();
            continue;
        }
        for (int block = 0; block < 3; ++block) {
            well.cellColour[clm1][i - 3 + block] = pieceColours[block];
            well.cellName[clm1][i - 3 + block] = pieceName[block];
        }
        return;
    }
}

void Game::moveDown()
{
    if (game == 0) return;
    for (int step = 0; step < kSubSteps; ++step) {
        movePiece(0, kSubStepTwips);
        view_.refreshField();
        wait(kSubStepSeconds);
        if (ending_) return;
    }
}

void Game::moveLeft() { moveSideways(-1); }
void Game::moveRight() { moveSideways(+1); }

void Game::moveSideways(int step)
{
    if (game == 0) return;
    const int neighbour = clm1 + step;
    const int occupied = colourAt(neighbour, rd1 - 2) + colourAt(neighbour, rd1 - 1) + colourAt(neighbour, rd1);
    if (occupied != 0) return;
    if ((step < 0 && clm1 == 1) || (step > 0 && clm1 == kColumns)) return;
    movePiece(static_cast<float>(step * kCellTwips), 0);
    clm1 = static_cast<std::int16_t>(clm1 + step);
}

void Game::cycleColours()
{
    if (game == 0) return;
    std::rotate(pieceColours.begin(), pieceColours.end() - 1, pieceColours.end());  // bottom wraps to the top
    for (int block = 0; block < 3; ++block) view_.paintBlock(tcsp[block], pieceColours[block]);
    view_.beep();
}

void Game::movePiece(float dx, float dy)
{
    for (const SpriteRef sprite : tcsp) {
        Rect rect = view_.blockRect(sprite);
        rect.left += dx;
        rect.top += dy;
        view_.setBlockRect(sprite, rect);
    }
}

ColourCode Game::colourAt(int column, int row) const
{
    const bool inGrid = column >= 0 && column <= kColumns + 1 && row >= 0 && row <= kFloorRow;
    return inGrid ? well.cellColour[column][row] : kEmpty;
}

// --- The clearing pass --------------------------------------------------------

void Game::clearingPass()
{
    if (game == 0) return;
    const PassGrid cellMark = findRuns();
    shrink(cellMark);
    const std::int16_t removed = removeMarked(cellMark);
    if (removed == 0) return;
    addToScore(removed);
    collapse();
    klip = removed;
    view_.beep();
}

Game::PassGrid Game::findRuns() const
{
    PassGrid cellMark{};
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const ColourCode color = well.cellColour[column][row];
            if (color <= 0) continue;
            for (const auto& [dc, dr] : kRunDirections) {
                int length = 1;
                while (insideWell(column + dc * length, row + dr * length) &&
                       well.cellColour[column + dc * length][row + dr * length] == color)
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
                view_.refreshField();
                const std::string& name = well.cellName[column][row];
                Rect rect = view_.blockRect(name);
                rect.left += kShrinkTwips / 2;
                rect.top += kShrinkTwips / 2;
                rect.width -= kShrinkTwips;
                rect.height -= kShrinkTwips;
                view_.setBlockRect(name, rect);
            }
        }
    }
}

std::int16_t Game::removeMarked(const PassGrid& cellMark)
{
    std::int16_t removed = 0;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            if (cellMark[column][row] != 1) continue;
            view_.removeBlock(well.cellName[column][row]);
            well.cellColour[column][row] = kEmpty;
            well.cellName[column][row].clear();
            ++removed;
        }
    }
    return removed;
}

void Game::addToScore(std::int16_t removed)
{
    // The score stops at the largest value it can hold instead of wrapping.
    const std::int32_t points = pointsFor(removed);
    och = och > std::numeric_limits<std::int32_t>::max() - points ? std::numeric_limits<std::int32_t>::max()
                                                                  : och + points;
    if (och == 1000)
        view_.showSpeed("2");
    else if (och == 3000)
        view_.showSpeed("3");
    view_.showScore(scoreText(och));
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
            if (well.cellColour[column][row] <= 0) continue;
            for (int below = row + 1; below <= kRows; ++below) {
                if (well.cellColour[column][below] == 0) {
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
                const std::string& name = well.cellName[column][row];
                Rect rect = view_.blockRect(name);
                rect.top += kFallStepTwips;
                view_.setBlockRect(name, rect);
            }
        }
        view_.refreshField();
    }
}

void Game::shiftDown(const PassGrid& cellFall)
{
    const auto fallsOrEmpty = [&](int column, int row) {
        return cellFall[column][row] == 1 || well.cellColour[column][row] == 0;
    };
    for (int row = kRows; row >= 2; --row) {
        for (int column = 1; column <= kColumns; ++column) {
            if (!fallsOrEmpty(column, row)) continue;
            well.cellColour[column][row] = well.cellColour[column][row - 1];
            well.cellName[column][row] = well.cellName[column][row - 1];
        }
    }
    for (int column = 1; column <= kColumns; ++column) {
        if (!fallsOrEmpty(column, 1)) continue;
        well.cellColour[column][1] = kEmpty;
        well.cellName[column][1].clear();
    }
}

}  // namespace core
