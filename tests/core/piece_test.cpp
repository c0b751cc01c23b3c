// The falling piece: spawn, the fall and its pace, landing, sideways moves,
// the colour cycle and the colour draw.

#include <cmath>
#include <set>
#include <sstream>

#include "game_fixture.hpp"
#include "well_setup.hpp"

namespace stakari_test {
namespace {

// Follows pieces from spawn to landing and checks that three records agree: the piece's own
// column, row and colours, its sprites, and the grids, which receive it at landing. Tests of pace
// and landing play a whole game through startCommand and act or take snapshots in hooks at a given
// piece, fall step and sub-step. Tests of a single move or colour cycle start from
// spawnFirstPiece, call the rule directly and compare the exact list of view calls. The colour
// draw is fed a sweep of scripted random numbers.
TEST_F(GameTest, FirstPieceTakesNineHalfSecondStepsIntoRowsTenToTwelveOfColumnThree)
{
    view.setLateness(0);
    std::vector<double> redraws;  // fake time of every redraw of the first piece
    view.setObserver([&](std::string_view op) {
        // One spawn so far means the first piece is still falling; redraws after the second spawn
        // are left out.
        if (op == "RefreshField" && view.spawnTimes().size() == 1) redraws.push_back(view.elapsed());
    });
    game.startCommand();

    ASSERT_EQ(redraws.size(), 90u);
    // A sub-step redraws first and waits afterwards, so redraw 0 comes at time 0 and redraw 89 at
    // 4.45. The last wait then ends at 4.5, when the second piece spawns.
    for (std::size_t k = 0; k < redraws.size(); ++k)
        EXPECT_NEAR(redraws[k], 0.05 * static_cast<double>(k), 1e-9) << "redraw " << k;
    EXPECT_NEAR(view.spawnTimes().at(1) - view.spawnTimes().at(0), 4.5, 1e-9);

    const std::array<const char*, 3> names{"lbl3", "lbl2", "lbl1"};  // top, middle, bottom
    const std::array<core::ColourCode, 3> colors{kBlue, kGreen, kCyan};
    for (int block = 0; block < 3; ++block) {
        const int row = 10 + block;
        EXPECT_EQ(game.well().cellColour[3][row], colors[block]);
        EXPECT_EQ(game.well().cellName[3][row], names[block]);
        const Sprite* sprite = view.find(names[block]);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->rect, (core::Rect{1000, core::cellTop(row), 500, 500}));
    }
}

TEST_F(GameTest, EachSubStepMovesTheThreeSpritesFiftyTwipsThenRedrawsAndWaits)
{
    game.startCommand();
    const auto& log = view.log();
    const auto redraw = std::find(log.begin(), log.end(), "RefreshField");
    // These two checks keep the range below inside the log: six entries before the redraw, four
    // from it on.
    ASSERT_GE(redraw - log.begin(), 6);
    ASSERT_GE(log.end() - redraw, 4);
    const std::vector<std::string> subStep(redraw - 6, redraw + 4);
    // Ten sub-steps of 50 make one cell of 500, so tops 0, 500 and 1000 become 50, 550 and 1050.
    // The clock is read on both sides of the pump, so the wait can go by the time that really
    // passed.
    EXPECT_EQ(subStep, (std::vector<std::string>{"BlockRect #3", "SetBlockRect #3 1000 50 500 500",    // top
                                                 "BlockRect #2", "SetBlockRect #2 1000 550 500 500",   // middle
                                                 "BlockRect #1", "SetBlockRect #1 1000 1050 500 500",  // bottom
                                                 "RefreshField", "Clock", "PumpEvents 0.05", "Clock"}));
}

TEST_F(GameTest, StackedPiecesFallFewerStepsAndAPieceOverRowFourLandsAtOnce)
{
    game.startCommand();
    // A landed piece raises the pile by three rows, so the next falls three steps fewer. The
    // bottom block starts in row 3 and ends in row 12, 9, 6 or 3.
    const std::array<int, 4> fallSteps{9, 6, 3, 0};
    const std::array<int, 4> topRows{10, 7, 4, 1};
    for (int piece = 1; piece <= 4; ++piece) {
        SCOPED_TRACE("piece " + std::to_string(piece));
        EXPECT_EQ(countOf(pieceLog(piece), "RefreshField"), 10 * fallSteps[piece - 1]);
        EXPECT_EQ(countOf(pieceLog(piece), "PumpEvents"), 10 * fallSteps[piece - 1]);
        for (int block = 0; block < 3; ++block)  // bottom made first, so the top has the highest number
            EXPECT_EQ(game.well().cellName[3][topRows[piece - 1] + block], "lbl" + std::to_string(3 * piece - block));
    }
}

TEST_F(GameTest, EveryPieceEntersInColumnThreeWhereverTheLastOneWent)
{
    // Two presses take the first piece from column 3 to 1, and three take the second from 3 to 6.
    // The columns on the way are free at that height, so no press is refused.
    view.atFallStep(1, 1, 1, [&] {
        for (int press = 0; press < 2; ++press) game.keyDown(Key::Left);
    });
    view.atFallStep(2, 1, 1, [&] {
        for (int press = 0; press < 3; ++press) game.keyDown(Key::Right);
    });
    game.startCommand();

    EXPECT_EQ(game.well().cellName[1][10], "lbl3");
    EXPECT_EQ(game.well().cellName[6][10], "lbl6");
    int spawned = 0;
    for (const std::string& entry : view.log())
        if (entry.rfind("AddBlock ", 0) == 0) {
            ++spawned;
            std::istringstream fields(entry);
            std::string op, name, left;
            fields >> op >> name >> left;
            EXPECT_EQ(left, "1000") << entry;
        }
    // Pieces 3 to 6 fill the twelve rows of column 3. The seventh cannot enter, but its blocks are
    // added all the same, which makes 21.
    EXPECT_EQ(spawned, 3 * 7);  // two pieces aside, four in column 3, the seventh fails
}

// The step serves twice: it gives the direction of the move and, as column + step, the column that
// receives the neighbour blocks.
struct SidewaysCase {
    const char* name;
    int column;
    int bottomRow;
    int step;  // -1 left, +1 right
    std::vector<int> neighbourRows;
    int expectedColumn;
};

class SidewaysTest : public GameTest, public ::testing::WithParamInterface<SidewaysCase> {};

TEST_P(SidewaysTest, MovesWhenTheThreeNeighbourCellsAreFreeAndTheWallIsNotReached)
{
    const SidewaysCase& c = GetParam();
    spawnFirstPiece();
    // This moves the piece in the game's records alone; its sprites stay in the entry cells, at
    // left 1000 and tops 0, 500 and 1000.
    Access::piece(game).column = static_cast<std::int16_t>(c.column);
    Access::piece(game).bottomRow = static_cast<std::int16_t>(c.bottomRow);
    for (const int row : c.neighbourRows) putBlock(game, view, c.column + c.step, row, kRed);

    c.step < 0 ? game.moveLeft() : game.moveRight();

    EXPECT_EQ(game.piece().column, c.expectedColumn);
    if (c.expectedColumn == c.column) {
        // A refused move must not even read a sprite's rectangle.
        EXPECT_TRUE(view.log().empty());
        return;
    }
    // The sprites shift from where they stand: left becomes 500 or 1500 and the tops keep their
    // entry values, although bottomRow is 6. Tops worked out from the row would make a piece jump
    // in the middle of a fall step.
    const std::string left = std::to_string(1000 + 500 * c.step);
    EXPECT_EQ(view.log(), (std::vector<std::string>{"BlockRect #3", "SetBlockRect #3 " + left + " 0 500 500",
                                                    "BlockRect #2", "SetBlockRect #2 " + left + " 500 500 500",
                                                    "BlockRect #1", "SetBlockRect #1 " + left + " 1000 500 500"}));
}

// Bottom row 6 means that rows 4, 5 and 6 of the neighbour column count, and rows 3 and 7 lie just
// outside. One block at a time shows which cell a wrong check would miss.
INSTANTIATE_TEST_SUITE_P(Moves, SidewaysTest,
                         ::testing::Values(SidewaysCase{"LeftIntoAFreeColumn", 3, 6, -1, {}, 2},
                                           SidewaysCase{"RightIntoAFreeColumn", 3, 6, +1, {}, 4},
                                           SidewaysCase{"RefusedByTheTopNeighbour", 3, 6, -1, {4}, 3},
                                           SidewaysCase{"RefusedByTheMiddleNeighbour", 3, 6, +1, {5}, 3},
                                           SidewaysCase{"LeftRefusedByTheLowestNeighbourAlone", 3, 6, -1, {6}, 3},
                                           SidewaysCase{"RightRefusedByTheLowestNeighbourAlone", 3, 6, +1, {6}, 3},
                                           SidewaysCase{"ABlockAboveTheThreeIsNotLookedAt", 3, 6, -1, {3}, 2},
                                           SidewaysCase{"ABlockBelowTheThreeIsNotLookedAt", 3, 6, +1, {7}, 4},
                                           SidewaysCase{"LeftStopsAtColumnOne", 1, 6, -1, {}, 1},
                                           SidewaysCase{"RightStopsAtColumnSix", 6, 6, +1, {}, 6}),
                         [](const auto& param) { return std::string(param.param.name); });

// A block in row 12 of column 2; the piece is pushed left during a fall step.
struct LeftDuringFallCase {
    int fallStep;
    Picture landed;  // rows 9 to 12 when the next piece spawns
};

class LeftDuringFallTest : public GameTest, public ::testing::WithParamInterface<LeftDuringFallCase> {};

TEST_P(LeftDuringFallTest, UsesTheRowTheBottomBlockIsEntering)
{
    const LeftDuringFallCase& c = GetParam();
    Picture landed;
    std::array<core::Rect, 3> before{}, after{};
    view.atFallStep(1, 1, 1, [&] { putBlock(game, view, 2, 12, kRed); });
    // In fall step n the bottom block is entering row 3 + n. In step 8 that is row 11, so rows 9
    // to 11 of column 2 are free and the piece moves; in step 9 it is row 12, where the red block
    // stands, and the move is refused.
    view.atFallStep(1, c.fallStep, 5, [&] {
        for (int block = 0; block < 3; ++block) before[block] = view.find(game.piece().sprites[block])->rect;
        game.keyDown(Key::Left);
        for (int block = 0; block < 3; ++block) after[block] = view.find(game.piece().sprites[block])->rect;
    });
    // Taken in the second piece's first wait, when the first has landed and the second is not yet
    // in the grids.
    view.atFallStep(2, 1, 1, [&] { landed = pictureOf(game, 4); });
    game.startCommand();

    EXPECT_EQ(landed, c.landed);
    // Row 9, column 2 of the expected picture, as the string counts from 0. A block there means
    // that the move went through.
    const bool moved = c.landed[0][1] != '.';
    for (int block = 0; block < 3; ++block) {
        // Five of ten sub-steps put the sprites 250 below a cell edge. In step 8 the bottom one is
        // at 4500 + 250 = 4750 and has to stay there.
        EXPECT_EQ(after[block].top, before[block].top) << "the move keeps the sprites' height mid-step";
        EXPECT_EQ(after[block].left, before[block].left - (moved ? 500.f : 0.f));
    }
}

INSTANTIATE_TEST_SUITE_P(Fall, LeftDuringFallTest,
                         ::testing::Values(LeftDuringFallCase{8, {".A....", ".B....", ".C....", ".D...."}},
                                           LeftDuringFallCase{9, {"......", "..A...", "..B...", ".DC..."}}),
                         [](const auto& param) { return "FallStep" + std::to_string(param.param.fallStep); });

TEST_F(GameTest, ColourCycleMovesTheColoursDownAndWrapsTheBottomOne)
{
    spawnFirstPiece();

    game.cycleColours();
    EXPECT_EQ(game.piece().colours, (std::array<core::ColourCode, 3>{kCyan, kBlue, kGreen}));
    // Codes 9 10 11 from the top down become 11 9 10, painted from the top sprite, #3, to the
    // bottom one.
    EXPECT_EQ(view.log(),
              (std::vector<std::string>{"PaintBlock #3 11", "PaintBlock #2 9", "PaintBlock #1 10", "Beep"}));
    for (int block = 0; block < 3; ++block)
        EXPECT_EQ(view.find(game.piece().sprites[block])->code, game.piece().colours[block]);

    game.cycleColours();
    game.cycleColours();
    EXPECT_EQ(game.piece().colours, (std::array<core::ColourCode, 3>{kBlue, kGreen, kCyan}));
    EXPECT_EQ(view.beeps(), 3);
    EXPECT_EQ(pictureOf(game, 12), Picture(12, "......")) << "the cycle leaves the grids alone";
}

TEST_F(GameTest, ColourCycleDuringTheFallChangesWhatTheLandingRecords)
{
    Picture landed;
    view.atFallStep(1, 5, 2, [&] { game.keyDown(Key::Up); });
    view.atFallStep(2, 1, 1, [&] { landed = pictureOf(game, 3); });
    game.startCommand();

    EXPECT_EQ(landed, (Picture{"..C...", "..A...", "..B..."}));
    for (int row = 10; row <= 12; ++row) {
        const std::string name = "lbl" + std::to_string(13 - row);  // names stay in place, colours cycle
        ASSERT_EQ(game.well().cellName[3][row], name);
        // The key repainted the sprite and the landing wrote the grid, so this compares two
        // separate records of one colour.
        EXPECT_EQ(view.find(name)->code, game.well().cellColour[3][row]);
    }
}

struct DrawCase {
    int colourCount;
    std::set<core::ColourCode> codes;
};

class ColourDrawTest : public GameTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(ColourDrawTest, GivesExactlyTheCodesInPlay)
{
    const DrawCase& c = GetParam();
    game.setColourCount(c.colourCount);
    std::vector<float> sweep;
    sweep.reserve(1002);
    // Steps of 0.001 reach each of up to seven colours. With the two values added below the sweep
    // has 1002 numbers, exactly 334 draws of three.
    for (int k = 0; k < 1000; ++k) sweep.push_back(static_cast<float>(k) / 1000.f);
    sweep.push_back(std::nextafter(1.f, 0.f));
    sweep.push_back(1.f);  // a generator may give 1.0 itself
    random.play(sweep);

    std::set<core::ColourCode> drawn;
    for (std::size_t k = 0; k < sweep.size(); k += 3) {
        game.drawNextColours();
        drawn.insert(game.nextColours().begin(), game.nextColours().end());
        EXPECT_EQ(view.log().back(), "ShowNext " + std::to_string(game.nextColours()[0]) + " " +
                                         std::to_string(game.nextColours()[1]) + " " +
                                         std::to_string(game.nextColours()[2]));
    }
    EXPECT_EQ(drawn, c.codes);

    // 1.0 draws what the numbers just below it draw.
    EXPECT_EQ(game.nextColours()[2], game.nextColours()[1]);
    // The last draw used 0.999, the largest float below 1, and 1.0. Plain scaling of 1.0 would
    // point one place past the last colour, so the draw has to hold it back.
    EXPECT_EQ(game.nextColours()[1], static_cast<core::ColourCode>(core::kFirstCode + c.colourCount - 1));
}

// Five colours are the odd case: code 9 is left out and 14 comes in, while the other counts start
// at 9.
INSTANTIATE_TEST_SUITE_P(Counts, ColourDrawTest,
                         ::testing::Values(DrawCase{3, {9, 10, 11}}, DrawCase{4, {9, 10, 11, 12}},
                                           DrawCase{5, {10, 11, 12, 13, 14}}, DrawCase{6, {9, 10, 11, 12, 13, 14}},
                                           DrawCase{7, {9, 10, 11, 12, 13, 14, 15}}),
                         [](const auto& param) { return std::to_string(param.param.colourCount) + "Colours"; });

}  // namespace
}  // namespace stakari_test
