// The clearing pass: finding runs, the shrink, removal, scoring and the score
// and speed labels, the collapse, and chain reactions through the game loop.

#include <limits>

#include "game_fixture.hpp"
#include "well_setup.hpp"

namespace stakari_test {
namespace {

// Exercises a clearing pass at two levels: most tests paint a well straight into a game's private
// state, run one pass and compare the well, the score and the ordered log of view calls, while the
// last plays a real piece through the game loop. The log shows the order within a pass: the marked
// blocks shrink, they are removed, the score is shown, the blocks above fall, and the beep comes
// last. Tables of cases cover the outcomes, and the single tests cover timing, drawing order and
// the moment at which the cells change.
constexpr std::int32_t kMaxScore = std::numeric_limits<std::int32_t>::max();

// A running game with a well set up by hand, outside the game loop.
class ClearingTest : public GameTest {
protected:
    // The picture is aligned to the bottom of the well: its last text is row 12, so a picture of
    // three texts fills rows 10 to 12. The game must be marked as running, or the pass would
    // return without doing anything.
    void load(const Picture& rows)
    {
        Access::well(game).reset();
        Access::running(game) = true;
        putPicture(game, view, rows);
    }

    // One clearing pass as the game loop runs it.
    void pass()
    {
        // Cleared by hand because clearingPass() leaves the count alone when it returns early;
        // what a test reads afterwards then belongs to this pass.
        Access::removedLastPass(game) = 0;
        game.clearingPass();
    }

    // The log entries that follow the last one starting with `prefix`, without that entry itself.
    // When no entry matches, the search stops at the beginning and the whole log is returned.
    std::vector<std::string> after(std::string_view prefix) const
    {
        const auto& log = view.log();
        auto it = log.end();
        while (it != log.begin() && (it - 1)->compare(0, prefix.size(), prefix) != 0) --it;
        return {it, log.end()};
    }
};

// One well before and after a single pass. `points` is also the final score, because these cases
// start from zero.
struct PassCase {
    const char* name;
    Picture before;
    Picture after;
    int removed;
    std::int32_t points;
};

class PassTest : public ClearingTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PassTest, ClearsEveryRunAndPacksTheWellDown)
{
    const PassCase& c = GetParam();
    load(c.before);
    pass();

    // Only as many rows as `after` has are compared, so a case must give both pictures the same
    // height for the emptied rows to be checked too.
    EXPECT_EQ(pictureOf(game, static_cast<int>(c.after.size())), c.after);
    EXPECT_EQ(game.removedLastPass(), c.removed);
    EXPECT_EQ(view.removals(), c.removed);
    EXPECT_EQ(game.score(), c.points);
    // One beep for the pass, however many runs or blocks it cleared.
    EXPECT_EQ(view.beeps(), c.removed > 0 ? 1 : 0);
    if (c.removed == 0) {
        EXPECT_TRUE(view.log().empty()) << "a pass that finds no run shows nothing";
    }
    EXPECT_EQ(wellProblems(game, view, {}), std::vector<std::string>{});
    EXPECT_EQ(view.faults(), std::vector<std::string>{});
}

// A block counts once, however many runs it belongs to. Five in a row hold three overlapping runs,
// starting in columns 2, 3 and 4, yet give 5 blocks and 600 points; a column of five and a row of
// three sharing their corner give 5 + 3 - 1 = 7 blocks and 1600 points.
INSTANTIATE_TEST_SUITE_P(
    Runs, PassTest,
    ::testing::Values(
        PassCase{"VerticalAtTheBottom", {"A.....", "A.....", "A....."}, {"......", "......", "......"}, 3, 300},
        PassCase{"HorizontalFour", {"AAAA.."}, {"......"}, 4, 500},
        PassCase{"HorizontalFiveFoundFromThreeStarts", {".AAAAA"}, {"......"}, 5, 600},
        PassCase{
            "HorizontalAndVerticalShareABlock", {"A.....", "A.....", "AAA..."}, {"......", "......", "......"}, 5, 600},
        PassCase{"DiagonalDownRightEndingInColumnSix",
                 {"...A..", "...BA.", "...CBA"},
                 {"......", "...B..", "...CB."},
                 3,
                 300},
        PassCase{"DiagonalDownLeftEndingInColumnOne",
                 {"..A...", ".AB...", "ABC..."},
                 {"......", "..B...", ".BC..."},
                 3,
                 300},
        PassCase{"SevenBlocksOfTwoRuns",
                 {"A.....", "A.....", "A.....", "A.....", "AAA..."},
                 {"......", "......", "......", "......", "......"},
                 7,
                 1600},
        PassCase{"TwoRunsApart", {"A....B", "A....B", "A....B"}, {"......", "......", "......"}, 6, 700},
        PassCase{"AGapBreaksARun", {"AA.A.."}, {"AA.A.."}, 0, 0},
        PassCase{"AnotherColourBreaksARun", {"B.....", "A.....", "AABA.."}, {"B.....", "A.....", "AABA.."}, 0, 0},
        PassCase{"TwoAreNoRun", {"A.....", "A....."}, {"A.....", "A....."}, 0, 0},
        PassCase{"BlocksOverARunFallIntoItsPlace",
                 {"B.....", "A.....", "A.....", "A....."},
                 {"......", "......", "......", "B....."},
                 3,
                 300},
        PassCase{"OnlyTheBlocksOverTheGapFall",
                 {"B.....", "C.....", "AAA...", "DEF...", "EFD..."},
                 {"......", "B.....", "C.....", "DEF...", "EFD..."},
                 3,
                 300},
        PassCase{"AGapTwoRowsTall",
                 {"B.....", "AAA...", "CCC...", "DED..."},
                 {"......", "......", "B.....", "DED..."},
                 6,
                 700},
        PassCase{"AFullColumnLeavesRowOneEmpty",
                 {"B.....", "C.....", "B.....", "C.....", "B.....", "C.....", "B.....", "C.....", "B.....", "C.....",
                  "B.....", "AAA..."},
                 {"......", "B.....", "C.....", "B.....", "C.....", "B.....", "C.....", "B.....", "C.....", "B.....",
                  "C.....", "B....."},
                 3,
                 300}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ClearingTest, TheFloorIsNeverPartOfARun)
{
    load({"A.....", "AA...."});
    // With the floor coloured like the blocks, a search that included it would find a run along
    // the floor itself, one down column 1, and a diagonal from column 1 of row 11 through column 2
    // of row 12.
    for (int column = 1; column <= core::kColumns; ++column)
        Access::well(game).cellColour[column][core::kFloorRow] = codeOf('A');
    pass();
    EXPECT_TRUE(view.log().empty());
    EXPECT_EQ(game.removedLastPass(), 0);
}

TEST_F(ClearingTest, NoPassWithoutAGame)
{
    load({"AAA..."});
    Access::running(game) = false;
    // An arbitrary count that must survive the call. The test calls clearingPass() directly, since
    // pass() would clear it first.
    Access::removedLastPass(game) = 5;
    game.clearingPass();
    EXPECT_TRUE(view.log().empty());
    EXPECT_EQ(game.removedLastPass(), 5);
    EXPECT_EQ(pictureOf(game, 1), Picture{"AAA..."});
}

TEST_F(ClearingTest, ShrinksInFiveStepsRedrawingBeforeEachBlockThenRemoves)
{
    load({"A.....", "A.....", "A....."});
    // The names are taken before the pass, which empties these cells.
    const std::array<std::string, 3> names{game.well().cellName[1][10], game.well().cellName[1][11],
                                           game.well().cellName[1][12]};
    pass();

    std::vector<std::string> expected;
    for (int step = 1; step <= 5; ++step)
        for (int block = 0; block < 3; ++block) {
            // Each step moves every side 25 twips further inwards, so the size drops by 50. The
            // top block starts at 4500: step 1 puts it at 25, 4525 with size 450, step 5 at 125,
            // 4625 with size 250.
            const int grow = 25 * step;
            expected.push_back("RefreshField");
            expected.push_back("HoldFrame");
            expected.push_back("BlockRect " + names[block]);
            expected.push_back("SetBlockRect " + names[block] + " " + std::to_string(grow) + " " +
                               std::to_string(500 * (9 + block) + grow) + " " + std::to_string(500 - 2 * grow) + " " +
                               std::to_string(500 - 2 * grow));
        }
    // Removal waits until all the blocks have finished shrinking.
    for (const std::string& name : names) expected.push_back("RemoveBlock " + name);
    // Nothing was above them: no fall and no redraw, only the score and the beep.
    expected.push_back("ShowScore 000300");
    expected.push_back("Beep");
    EXPECT_EQ(view.log(), expected);

    // The rectangle at removal is that of the fifth step: half the cell's size, centred in it.
    for (int block = 0; block < 3; ++block)
        EXPECT_EQ(view.removedRects().at(names[block]), (core::Rect{125, core::cellTop(10 + block) + 125, 250, 250}));
}

TEST_F(ClearingTest, ShrinksTheMarkedBlocksRowByRow)
{
    load({"..A...", "..A...", "AAA..."});
    // Top row first, and from left to right within a row. The corner shared by both runs appears
    // once, in its place in row 12.
    const std::vector<std::string> order{game.well().cellName[3][10], game.well().cellName[3][11],
                                         game.well().cellName[1][12], game.well().cellName[2][12],
                                         game.well().cellName[3][12]};
    pass();
    std::vector<std::string> firstStep;
    for (const std::string& entry : view.log())
        if (entry.rfind("BlockRect ", 0) == 0 && firstStep.size() < order.size()) firstStep.push_back(entry.substr(10));
    // The first five "BlockRect" entries are the whole first step, one for each marked block.
    // "SetBlockRect" entries do not match, as the prefix must stand at the very start.
    EXPECT_EQ(firstStep, order);
}

TEST_F(ClearingTest, BlocksOverAGapFallTogetherInFiveStepsOfOneHundredTwips)
{
    load({"B.....", "C.....", "AAA...", "DEF...", "EFD..."});
    const std::string b = game.well().cellName[1][8], c = game.well().cellName[1][9];
    pass();

    std::vector<std::string> expected;
    // Both blocks move before the single redraw of a step, the upper one first. After five steps
    // of 100 twips, B has gone from 3500 to 4000 and C from 4000 to 4500, one row each.
    for (int step = 1; step <= 5; ++step) {
        expected.push_back("BlockRect " + b);
        expected.push_back("SetBlockRect " + b + " 0 " + std::to_string(3500 + 100 * step) + " 500 500");
        expected.push_back("BlockRect " + c);
        expected.push_back("SetBlockRect " + c + " 0 " + std::to_string(4000 + 100 * step) + " 500 500");
        expected.push_back("RefreshField");
        expected.push_back("HoldFrame");
    }
    expected.push_back("Beep");
    EXPECT_EQ(after("ShowScore"), expected);
}

TEST_F(ClearingTest, EveryRedrawOfThePassStaysOnScreenForAFrameAndNoEventIsHandled)
{
    load({"B.....", "AAA...", "CDE..."});  // three clear, and the blue block falls one row
    const double start = view.elapsed();
    pass();

    const std::vector<std::string>& log = view.log();
    // Three blocks shrink in five steps, a redraw before each; one row falls in five.
    EXPECT_EQ(view.count("RefreshField"), 3 * 5 + 5);
    EXPECT_EQ(view.count("HoldFrame"), 3 * 5 + 5);
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i] == "RefreshField") {
            // The bounds check comes first, so a redraw at the very end of the log fails the test
            // instead of reading past it.
            EXPECT_TRUE(i + 1 < log.size() && log[i + 1] == "HoldFrame") << "redraw " << i;
        }
    EXPECT_EQ(view.count("PumpEvents"), 0);
    // The 15 redraws of the shrink and the 5 of the fall take one frame each, and nothing else in
    // the pass uses up time.
    EXPECT_NEAR(view.elapsed() - start, 20 * core::kFrameSeconds, 1e-9);
}

TEST_F(ClearingTest, AGapTwoRowsTallTakesTwoCollapsePasses)
{
    load({"B.....", "AAA...", "CCC...", "DED..."});
    const std::string b = game.well().cellName[1][9];
    std::vector<std::array<core::ColourCode, 3>> column;  // rows 9 to 11 of column 1 at each redraw
    std::vector<float> tops;
    view.setObserver([&](std::string_view op) {
        // Redraws before the first removal belong to the shrink and are skipped, which leaves the
        // ten of the two falls.
        if (op != "RefreshField" || view.removals() == 0) return;
        column.push_back({game.well().cellColour[1][9], game.well().cellColour[1][10], game.well().cellColour[1][11]});
        tops.push_back(view.find(b)->rect.top);
    });
    pass();

    ASSERT_EQ(column.size(), 10u);
    const core::ColourCode blue = codeOf('B');
    // The cells change only after a fall's fifth redraw: at k = 4 the block is drawn at 4500, the
    // top of row 10, while its colour is still in row 9. The second fall likewise ends at 5000
    // with the colour in row 10, and the move to row 11 shows only once the pass is over.
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(column[k], (std::array<core::ColourCode, 3>{blue, 0, 0}));
    for (std::size_t k = 5; k < 10; ++k) EXPECT_EQ(column[k], (std::array<core::ColourCode, 3>{0, blue, 0}));
    for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(tops[k], 4000.f + 100.f * static_cast<float>(k + 1));
    EXPECT_EQ(game.well().cellName[1][11], b);
}

// `label` is the score's last six digits, padded with zeros: 1000200 is shown as "000200".
struct ScoreCase {
    std::int32_t before;
    Picture well;
    std::int32_t after;
    std::string speed;  // empty: the speed label is not set
    std::string label;
};

class ScoreTest : public ClearingTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreTest, AddsThePointsAndShowsTheScoreAndTheSpeed)
{
    const ScoreCase& c = GetParam();
    load(c.well);
    Access::score(game) = c.before;
    pass();
    EXPECT_EQ(game.score(), c.after);
    EXPECT_EQ(view.score(), c.label);
    EXPECT_EQ(view.speed(), c.speed);
    EXPECT_EQ(view.count("ShowSpeed"), c.speed.empty() ? 0 : 1);
}

// The speed label is set when the score lands exactly on 1000 or 3000; going from 900 to 1200 or
// from 2400 to 3100 passes those scores without setting it. Near the top the sum stops at
// kMaxScore instead of overflowing: 300 points added to kMaxScore - 100 count as 100.
INSTANTIATE_TEST_SUITE_P(Scores, ScoreTest,
                         ::testing::Values(ScoreCase{0, {"AAA..."}, 300, "", "000300"},
                                           ScoreCase{300, {"AAABBB"}, 1000, "2", "001000"},
                                           ScoreCase{900, {"AAA..."}, 1200, "", "001200"},
                                           ScoreCase{2700, {"AAA..."}, 3000, "3", "003000"},
                                           ScoreCase{2400, {"AAABBB"}, 3100, "", "003100"},
                                           ScoreCase{999900, {"AAA..."}, 1000200, "", "000200"},
                                           ScoreCase{kMaxScore - 100, {"AAA..."}, kMaxScore, "", "483647"},
                                           ScoreCase{kMaxScore, {"AAAA.."}, kMaxScore, "", "483647"}));

TEST(Points, GrowWithTheBlocksOfOnePass)
{
    // Three blocks give 300; the entries for 4 to 6 equal 100 * (n + 1), and those from 7 on 200 *
    // (n + 1). The last is a full well of 6 columns by 12 rows: 200 * 73 = 14600.
    const std::vector<std::pair<int, std::int32_t>> table{{3, 300},  {4, 500},  {5, 600},   {6, 700},
                                                          {7, 1600}, {8, 1800}, {72, 14600}};
    for (const auto& [removed, points] : table) EXPECT_EQ(core::pointsFor(removed), points) << removed;
}

// The first piece, blue over cyan over red, completes a row of blue; a green
// block falls onto two others and that column clears in a second pass.
TEST_F(GameTest, AFallThatMakesARunIsClearedByTheNextPassOfTheChain)
{
    random.play(drawsFor({kBlue, kCyan, kRed, kBlue, kGreen, kCyan}, 7));
    std::vector<std::string> chain;
    Picture settled;
    // No pass gives -1, so the test fails if the second piece is never reached.
    int removedAfterChain = -1;
    // The piece comes to rest in column 3, rows 10 to 12, and its top block joins the two A's of
    // row 10. Once they are gone, the B of row 9 drops to row 10, onto the B's of rows 11 and 12.
    view.atFallStep(1, 1, 1, [&] { putPicture(game, view, {"...B..", ".A.A..", ".E.B..", ".F.B.."}); });
    view.atFallStep(2, 1, 1, [&] {
        // The second piece's first sub-step is the earliest point at which the whole chain is
        // over. Everything is copied here, before the command below ends the game.
        chain = pieceLog(1);
        settled = pictureOf(game, 4);
        removedAfterChain = game.removedLastPass();
        game.startCommand();  // enough
    });
    game.startCommand();

    std::vector<std::string> scores;
    for (const std::string& entry : chain)
        if (entry.rfind("ShowScore", 0) == 0 || entry == "Beep") scores.push_back(entry);
    EXPECT_EQ(scores, (std::vector<std::string>{"ShowScore 000300", "Beep", "ShowScore 000600", "Beep"}));
    EXPECT_EQ(settled, (Picture{"......", "......", ".EC...", ".FD..."}));
    // The chain ends with a pass that finds no run, hence 0 and not the 3 blocks of the second
    // clearing.
    EXPECT_EQ(removedAfterChain, 0);
    EXPECT_EQ(countOf(chain, "RemoveBlock"), 6);
}

}  // namespace
}  // namespace stakari_test
