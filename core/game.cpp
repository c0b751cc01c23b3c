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

void Game::StartCommand()
{
    if (ending_) return;
    if (game != 0) {  // a Start during a game is the Stop command
        game = 0;
        view_.SetRunning(false);
        return;
    }
    drawNextColors();
    game = -1;
    view_.SetRunning(true);
    och = 0;
    view_.ShowScore(scoreText(och));
    view_.ShowSpeed("1");
    pMain();
}

void Game::PauseCommand() { pause(); }

void Game::KeyDown(int virtualKey)
{
    if (ending_) return;
    if (game != 0) {
        if (Bloking == 1) return;
        switch (virtualKey) {
        case kKeyUp: ChangeColor(); break;
        case kKeyLeft: MoveLeft(); break;
        case kKeyRight: MoveRight(); break;
        case kKeyDown: notPause = 1; break;
        case kKeySpace: pause(); break;
        default: break;
        }
    }
    if (virtualKey == kKeyEscape) RequestEnd();
}

void Game::ClickBackground()
{
    if (game != 0) pause();
}

void Game::FocusLost() { pause(); }

void Game::RequestEnd()
{
    if (ending_) return;
    ending_ = true;
    view_.EndProgram();
}

// --- The game loop ------------------------------------------------------------

void Game::pMain()
{
    well.reset();
    view_.ClearBlocks();
    och = 0;
    random_.Seed(static_cast<std::uint32_t>(std::llround(view_.Clock() * 1000.0)));

    while (game != 0) {
        init();
        if (entryBlocked()) break;
        Dropping();
        if (ending_) return;
        do {
            klip = 0;
            Bloking = 1;
            udal();
            Bloking = 0;
            notPause = 0;
        } while (klip != 0);
    }

    view_.Notify(view_.Text(kTextGameOver));
    if (ending_) return;
    view_.SetRunning(false);
    game = 0;
}

void Game::Sleep(double tm)
{
    if (game == 0 || notPause == 1 || ending_) return;
    const double start = view_.Clock();
    double left = tm;
    do {
        view_.PumpEvents(left);
        if (ending_) return;
        const double now = view_.Clock();
        const double elapsed = now >= start ? now - start : now + kSecondsPerDay - start;  // past midnight
        left = tm - elapsed;
    } while (left > 0);
}

void Game::pause()
{
    if (ending_) return;
    view_.Notify(pauseText(view_.Text(kTextPause)));
}

// --- The falling piece --------------------------------------------------------

void Game::drawNextColors()
{
    for (ColorCode& code : nextColor) {
        // r * colCount can round up to colCount in single precision, and a
        // generator may return 1.0 itself: keep the draw inside the table.
        const int drawn = static_cast<int>(random_.Next() * static_cast<float>(colCount));
        code = static_cast<ColorCode>(kFirstCode + std::clamp(drawn, 0, colCount - 1));
        if (colCount == 5 && code == kFirstCode) code = 14;
    }
    view_.ShowNext(nextColor[0], nextColor[1], nextColor[2]);
}

void Game::init()
{
    if (game == 0) return;
    clm1 = kEntryColumn;
    pieceColor = nextColor;
    drawNextColors();
    for (int block = 2; block >= 0; --block) {  // bottom, middle, top
        ++nameid;
        pieceName[block] = "lbl" + std::to_string(nameid);
        tcsp[block] = view_.AddBlock(pieceName[block], cellLeft(clm1), cellTop(block + 1), pieceColor[block]);
    }
}

bool Game::entryBlocked() const
{
    // Any occupied entry cell ends the game: a piece spawned over a block
    // would overwrite it in the grids and leave its sprite behind.
    for (int row = 1; row <= 3; ++row)
        if (well.cellColor[clm1][row] > 0) return true;
    return false;
}

void Game::Dropping()
{
    if (game == 0) return;
    for (int i = 4; i <= kFloorRow; ++i) {
        if (ending_) return;
        if (well.cellColor[clm1][i] == 0) {
            rd1 = static_cast<std::int16_t>(i);
            MoveDown();
            continue;
        }
        for (int block = 0; block < 3; ++block) {
            well.cellColor[clm1][i - 3 + block] = pieceColor[block];
            well.cellName[clm1][i - 3 + block] = pieceName[block];
        }
        return;
    }
}

void Game::MoveDown()
{
    if (game == 0) return;
    for (int step = 0; step < kSubSteps; ++step) {
        movePiece(0, kSubStepTwips);
        view_.RefreshField();
        Sleep(kSubStepSeconds);
        if (ending_) return;
    }
}

void Game::MoveLeft() { moveSideways(-1); }
void Game::MoveRight() { moveSideways(+1); }

void Game::moveSideways(int step)
{
    if (game == 0) return;
    const int neighbour = clm1 + step;
    const int occupied = colorAt(neighbour, rd1 - 2) + colorAt(neighbour, rd1 - 1) + colorAt(neighbour, rd1);
    if (occupied != 0) return;
    if ((step < 0 && clm1 == 1) || (step > 0 && clm1 == kColumns)) return;
    movePiece(static_cast<float>(step * kCellTwips), 0);
    clm1 = static_cast<std::int16_t>(clm1 + step);
}

void Game::ChangeColor()
{
    if (game == 0) return;
    std::rotate(pieceColor.begin(), pieceColor.end() - 1, pieceColor.end());  // bottom wraps to the top
    for (int block = 0; block < 3; ++block) view_.PaintBlock(tcsp[block], pieceColor[block]);
    view_.Beep();
}

void Game::movePiece(float dx, float dy)
{
    for (const SpriteRef sprite : tcsp) {
        Rect rect = view_.BlockRect(sprite);
        rect.left += dx;
        rect.top += dy;
        view_.SetBlockRect(sprite, rect);
    }
}

ColorCode Game::colorAt(int column, int row) const
{
    const bool inGrid = column >= 0 && column <= kColumns + 1 && row >= 0 && row <= kFloorRow;
    return inGrid ? well.cellColor[column][row] : kEmpty;
}

// --- The clearing pass --------------------------------------------------------

void Game::udal()
{
    if (game == 0) return;
    const PassGrid cellMark = findRuns();
    shrink(cellMark);
    const std::int16_t removed = removeMarked(cellMark);
    if (removed == 0) return;
    addToScore(removed);
    collapse();
    klip = removed;
    view_.Beep();
}

Game::PassGrid Game::findRuns() const
{
    PassGrid cellMark{};
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const ColorCode color = well.cellColor[column][row];
            if (color <= 0) continue;
            for (const auto& [dc, dr] : kRunDirections) {
                int length = 1;
                while (insideWell(column + dc * length, row + dr * length) &&
                       well.cellColor[column + dc * length][row + dr * length] == color)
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
                view_.RefreshField();
                const std::string& name = well.cellName[column][row];
                Rect rect = view_.BlockRect(name);
                rect.left += kShrinkTwips / 2;
                rect.top += kShrinkTwips / 2;
                rect.width -= kShrinkTwips;
                rect.height -= kShrinkTwips;
                view_.SetBlockRect(name, rect);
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
            view_.RemoveBlock(well.cellName[column][row]);
            well.cellColor[column][row] = kEmpty;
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
        view_.ShowSpeed("2");
    else if (och == 3000)
        view_.ShowSpeed("3");
    view_.ShowScore(scoreText(och));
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
            if (well.cellColor[column][row] <= 0) continue;
            for (int below = row + 1; below <= kRows; ++below) {
                if (well.cellColor[column][below] == 0) {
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
                Rect rect = view_.BlockRect(name);
                rect.top += kFallStepTwips;
                view_.SetBlockRect(name, rect);
            }
        }
        view_.RefreshField();
    }
}

void Game::shiftDown(const PassGrid& cellFall)
{
    const auto fallsOrEmpty = [&](int column, int row) {
        return cellFall[column][row] == 1 || well.cellColor[column][row] == 0;
    };
    for (int row = kRows; row >= 2; --row) {
        for (int column = 1; column <= kColumns; ++column) {
            if (!fallsOrEmpty(column, row)) continue;
            well.cellColor[column][row] = well.cellColor[column][row - 1];
            well.cellName[column][row] = well.cellName[column][row - 1];
        }
    }
    for (int column = 1; column <= kColumns; ++column) {
        if (!fallsOrEmpty(column, 1)) continue;
        well.cellColor[column][1] = kEmpty;
        well.cellName[column][1].clear();
    }
}

}  // namespace core
