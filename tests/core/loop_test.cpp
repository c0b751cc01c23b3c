// The game loop and its input: the Start command, game over, the next game,
// the fast drop, the pause box, Stop, a game begun inside a stopped one, keys
// and clicks with no game or during a clearing pass, and the waits.

#include <cmath>
#include <functional>
#include <map>

#include "game_fixture.hpp"
#include "well_setup.hpp"

namespace stakari_test {
namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte Cyrillic letter
// counts once. The Russian pause box is 9 spaces, 5 letters, a space, "!" and a space: 17 code
// points, though it takes more bytes.
std::size_t codePoints(const std::string& utf8)
{
    std::size_t n = 0;
    for (const char byte : utf8)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++n;
    return n;
}

// Checks the opening order of a game from two records: the view's log for what is shown, the
// generator's trace for when the colours are drawn. A piece's colours are drawn while the piece
// before it is still to come, so the Start command has to draw once before the first spawn draws
// again.
TEST_F(GameTest, StartShowsTheEmptyScoreAndTheFirstPieceDrawnBeforeTheReseed)
{
    // The first three draws become the falling piece and the next three the preview. With six
    // different colours, a mix-up between the two shows in the log.
    random.play(drawsFor({kBlue, kGreen, kCyan, kRed, kMagenta, kYellow}, 7));
    // Stays empty if the first pump never comes, so the check at the end then fails as well.
    std::optional<bool> runningInFirstWait;
    view.atPump(1, [&] { runningInFirstWait = game.isRunning(); });
    game.startCommand();

    const std::vector<std::string> start(view.log().begin(), view.log().begin() + 10);
    // The blocks are made from the bottom up: lbl1 is the lowest, at top 1000 with the last colour
    // drawn, and lbl3 the highest, at top 0 with the first.
    EXPECT_EQ(start,
              (std::vector<std::string>{"ShowNext 9 10 11", "SetRunning 1", "ShowScore 000000", "ShowSpeed 1",
                                        "ClearBlocks", "Clock", "ShowNext 12 13 14", "AddBlock lbl1 1000 1000 11",
                                        "AddBlock lbl2 1000 500 10", "AddBlock lbl3 1000 0 9"}));
    const std::vector<std::string> firstDraws(random.trace().begin(), random.trace().begin() + 6);
    // The first "seed 0" comes from the game's construction in the fixture. Clearing the view's
    // log does not touch the generator's trace.
    EXPECT_EQ(firstDraws, (std::vector<std::string>{"seed 0", "next", "next", "next", "seed 0", "next"}))
        << "the first piece's colours come before the reseed";
    EXPECT_EQ(runningInFirstWait, true);
}

// The game seeds the draw when it is made, as the window loads, and again
// as each game begins: both from the clock in milliseconds, rounded.
class SeedTest : public ::testing::TestWithParam<std::pair<double, std::string>> {};

// Makes its own view and game instead of using GameTest, because the clock must be set before the
// game's constructor reads it for the first seed.
TEST_P(SeedTest, TheDrawIsSeededFromTheClockAtLoadAndAtEveryGame)
{
    FakeView view;
    view.setLogging(false);
    view.setClock(GetParam().first);
    ScriptedRandom random{drawsFor({kBlue, kGreen, kCyan}, 7)};
    core::Game game{view, view, view, random};
    game.setColourCount(7);
    EXPECT_EQ(random.trace(), std::vector<std::string>{GetParam().second});

    game.startCommand();
    // Guards the index below: entry 0 is the seed at construction, 1 to 3 are the draws, and 4 is
    // the seed of the new game.
    ASSERT_GT(random.trace().size(), 4u);
    EXPECT_EQ(random.trace()[4], GetParam().second);  // after the first piece's three draws
}

// Each value tells rounding from truncation or tests an edge: 0.4 ms gives 0, 2000.7 ms gives 2001
// where truncation gives 2000, and 86399999.6 ms rounds up to a full day, 86400000, without
// wrapping to 0.
INSTANTIATE_TEST_SUITE_P(Clock, SeedTest,
                         ::testing::Values(std::pair{0.0004, "seed 0"}, std::pair{2.0007, "seed 2001"},
                                           std::pair{86399.9996, "seed 86400000"}));

struct LanguageCase {
    core::Language language;
    std::string gameOver;
    std::string pauseBox;
};

class LanguageTest : public GameTest, public ::testing::WithParamInterface<LanguageCase> {};

// Plays with no input until the game is lost: four pieces fill the 12 rows of column 3, and the
// fifth finds its entry cells taken. The box comes before the running flag drops, so code called
// from the box still sees a running game.
TEST_P(LanguageTest, GameEndsWhenTheEntryIsBlockedAndTheLastPieceStays)
{
    view.setLanguage(GetParam().language);
    bool runningDuringBox = false;
    view.atNotify(1, [&] { runningDuringBox = game.isRunning(); });
    game.startCommand();

    EXPECT_EQ(view.notices(), std::vector<std::string>{GetParam().gameOver});
    EXPECT_TRUE(runningDuringBox) << "the box is shown while the game still runs";
    const std::vector<std::string> end(view.log().end() - 3, view.log().end());
    EXPECT_EQ(end, (std::vector<std::string>{"Text 129", "Notify " + GetParam().gameOver, "SetRunning 0"}));
    EXPECT_FALSE(game.isRunning());
    EXPECT_EQ(view.isRunning(), false);

    // The fifth piece failed: its sprites stay in rows 1 to 3, in no grid.
    for (int block = 0; block < 3; ++block) {
        // A piece lists its names from top to bottom, but they are given out from the bottom up.
        // The fifth piece therefore holds lbl15, lbl14, lbl13.
        const std::string name = "lbl" + std::to_string(15 - block);
        EXPECT_EQ(game.piece().names[block], name);
        const Sprite* sprite = view.find(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->rect, (core::Rect{1000, core::cellTop(block + 1), 500, 500}));
    }
    // The failed piece is left out of the comparison of grids and sprites, since it has sprites
    // but no cells. The 15 sprites are five pieces of three blocks, with nothing cleared.
    EXPECT_EQ(wellProblems(game, view, besides({"lbl13", "lbl14", "lbl15"})), std::vector<std::string>{});
    EXPECT_EQ(view.spriteCount(), 15u);
}

// The box opens inside a wait of the fall, in the second fall step's fifth sub-step, and the fall
// resumes from that same sub-step when the box returns.
TEST_P(LanguageTest, SpaceShowsThePauseBoxAndTheFallGoesOnAfterIt)
{
    view.setLanguage(GetParam().language);
    std::map<int, int> pumps;
    view.onEveryPump([&](const PumpInfo& info) {
        ++pumps[info.piece];
        // False tells the view that this hook handled no event; it just counts pumps per piece.
        return false;
    });
    view.atFallStep(1, 2, 5, [&] { game.keyDown(Key::Space); });
    std::array<bool, 2> flagsDuringBox{};
    view.atNotify(1, [&] {
        flagsDuringBox = {game.isRunning(), game.fastDrop()};
        view.advance(30);  // the player takes a while to press OK
    });
    game.startCommand();

    ASSERT_EQ(view.notices().size(), 2u);
    EXPECT_EQ(view.notices()[0], GetParam().pauseBox);
    EXPECT_EQ(codePoints(view.notices()[0]), 17u);
    EXPECT_EQ(flagsDuringBox, (std::array<bool, 2>{true, false}));
    // The held wait ends at once after the box; the piece falls on to its place.
    EXPECT_EQ(pumps[1], 90);
    EXPECT_EQ(countOf(pieceLog(1), "RefreshField"), 90);
    // 89 sub-steps of 0.05 s make 4.45 s, and the 30 s in the box cover the remaining one: 34.45
    // s.
    EXPECT_NEAR(view.spawnTimes()[1] - view.spawnTimes()[0], 34.45, 0.01);  // the box's sub-step waited in the box
    EXPECT_EQ(game.well().cellName[3][12], "lbl1");
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTest,
                         ::testing::Values(LanguageCase{core::Language::Russian, kGameOver, kPauseBox},
                                           LanguageCase{core::Language::English, "Game Over!", "         Pause ! "}),
                         [](const auto& param) {
                             return param.param.language == core::Language::Russian ? "Russian" : "English";
                         });

// Column 3 filled from a row down while the first piece falls: where the first
// piece lands, and how many pieces are made before the entry is blocked.
struct BlockedEntryCase {
    int filledFrom;
    int topRow;  // of the last piece that landed
    int pieces;  // made in the game, the failed one included
};

class BlockedEntryTest : public GameTest, public ::testing::WithParamInterface<BlockedEntryCase> {};

// Fills the column once the first piece is already falling, because starting a game clears the
// well. The piece then lands on the filling, and the cells it takes decide whether the next one
// can enter.
TEST_P(BlockedEntryTest, AnyOccupiedEntryCellEndsTheGame)
{
    const BlockedEntryCase& c = GetParam();
    view.atFallStep(1, 1, 1, [&] {
        // Alternating colours keep the filling from forming a run of its own, which would clear
        // and change the landing rows.
        for (int row = c.filledFrom; row <= 12; ++row) putBlock(game, view, 3, row, row % 2 ? kRed : kMagenta);
    });
    game.startCommand();

    EXPECT_EQ(view.spawnTimes().size(), static_cast<std::size_t>(c.pieces));
    EXPECT_EQ(view.notices(), std::vector<std::string>{kGameOver});
    const int landed = c.pieces - 1;
    // The n-th piece made is named 3n, 3n-1, 3n-2 from top to bottom. With three pieces made, the
    // second is the last to land and holds lbl6, lbl5, lbl4.
    for (int block = 0; block < 3; ++block)
        EXPECT_EQ(game.well().cellName[3][c.topRow + block], "lbl" + std::to_string(3 * landed - block));
    // Nothing was overwritten: every block keeps its sprite, only the failed piece is extra.
    const std::set<std::string> failed(game.piece().names.begin(), game.piece().names.end());
    EXPECT_EQ(wellProblems(game, view, besides(failed)), std::vector<std::string>{});
}

// Filled from row 7, the first piece lands in rows 4 to 6 and the second in rows 1 to 3, so the
// third fails. From row 5 it lands in rows 2 to 4 and blocks two entry cells; from row 6, in rows
// 3 to 5, it blocks just the lowest one, which is enough.
INSTANTIATE_TEST_SUITE_P(Rows, BlockedEntryTest,
                         ::testing::Values(BlockedEntryCase{7, 1, 3},  // lands at once in rows 1-3
                                           BlockedEntryCase{5, 2, 2}, BlockedEntryCase{6, 3, 2}),
                         [](const auto& param) { return "TopInRow" + std::to_string(param.param.topRow); });

TEST_F(GameTest, NextStartClearsTheFieldAndNamesGoOnCounting)
{
    game.startCommand();
    view.clearLog();
    std::vector<std::string> spritesInFirstWait;
    Picture wellInFirstWait;
    // The view counts pieces across games. The first game made five, so piece 6 is the first of
    // the second game, and its names go on from lbl16.
    view.atFallStep(6, 1, 1, [&] {
        for (const Sprite& sprite : view.sprites()) spritesInFirstWait.push_back(sprite.name);
        wellInFirstWait = pictureOf(game, 12);
    });
    game.startCommand();

    EXPECT_EQ(spritesInFirstWait, (std::vector<std::string>{"lbl16", "lbl17", "lbl18"}));
    // The falling piece is already on the playfield but not in the grid, since its cells are
    // written on landing. The well must therefore read as empty here.
    EXPECT_EQ(wellInFirstWait, Picture(12, "......"));
    const auto clear = std::find(view.log().begin(), view.log().end(), "ClearBlocks");
    const auto spawn = std::find_if(view.log().begin(), view.log().end(),
                                    [](const std::string& e) { return e.rfind("AddBlock", 0) == 0; });
    // If the clear were not logged, its iterator would be the end of the log and this would fail
    // too.
    EXPECT_LT(clear, spawn);
}

TEST_F(GameTest, DownDropsThePieceWithoutWaitsButDrawsEverySubStep)
{
    std::map<int, int> pumps;
    view.onEveryPump([&](const PumpInfo& info) {
        ++pumps[info.piece];
        return false;
    });
    // The key arrives in the first wait of the second fall step, after the ten waits of the first.
    // Those 11 waits of 0.05 s make the 0.55 s below, and the other 79 sub-steps take no time.
    view.atFallStep(1, 2, 1, [&] { game.keyDown(Key::Down); });
    game.startCommand();

    EXPECT_EQ(countOf(pieceLog(1), "RefreshField"), 90);
    EXPECT_EQ(countOf(pieceLog(1), "HoldFrame"), 0) << "the fall's redraws are not held";
    // The wait that receives the key pumps once more before its time is up, hence 10 + 2.
    EXPECT_EQ(pumps[1], 12) << "ten waits, then the one the key came in, which runs to its end";
    EXPECT_NEAR(view.spawnTimes()[1] - view.spawnTimes()[0], 0.55, 0.001);
    EXPECT_EQ(game.well().cellName[3][12], "lbl1");
    // The next piece falls at the normal pace again.
    EXPECT_EQ(pumps[2], 60);
    EXPECT_NEAR(view.spawnTimes()[2] - view.spawnTimes()[1], 3.0, 0.001);
}

// The Stop command drops the running flag at once, but the loop is still inside a wait and has to
// unwind. It draws the rest of the current fall step without waiting, records the landing, shows
// the box and clears the flag again.
TEST_F(GameTest, StopDuringAFallEndsTheGameWithinTheFallStep)
{
    std::size_t stopAt = 0;
    double stoppedAt = 0, boxAt = 0;
    view.atFallStep(1, 3, 5, [&] {
        // The same command starts a game when none runs and stops one that runs; here it is the
        // stop, called from inside the outer call's wait.
        game.startCommand();
        stopAt = view.log().size();
        stoppedAt = view.elapsed();
    });
    view.atNotify(1, [&] { boxAt = view.elapsed(); });
    game.startCommand();

    ASSERT_GT(stopAt, 0u);
    EXPECT_EQ(view.log()[stopAt - 1], "SetRunning 0");
    const std::vector<std::string> after(view.log().begin() + static_cast<std::ptrdiff_t>(stopAt), view.log().end());
    EXPECT_EQ(countOf(after, "RefreshField"), 5) << "the fall step draws its last five sub-steps";
    EXPECT_EQ(countOf(after, "AddBlock") + countOf(after, "RemoveBlock") + countOf(after, "Beep"), 0);
    EXPECT_EQ(std::vector<std::string>(after.end() - 2, after.end()),
              (std::vector<std::string>{"Notify " + kGameOver, "SetRunning 0"}));
    EXPECT_LT(boxAt - stoppedAt, 0.1);
    EXPECT_FALSE(game.isRunning());

    // The sprites stay where the third fall step left them; the landing is recorded below.
    for (int block = 0; block < 3; ++block) {
        const std::string name = "lbl" + std::to_string(3 - block);
        // Three fall steps of 500 bring the top block from 0 to 1500, which is row 4, while the
        // grid records the piece in rows 10 to 12. After a stop, sprites and grid therefore
        // disagree.
        EXPECT_EQ(view.find(name)->rect, (core::Rect{1000, 1500.f + 500.f * static_cast<float>(block), 500, 500}));
        EXPECT_EQ(game.well().cellName[3][10 + block], name);
    }
    EXPECT_EQ(pictureOf(game, 3), (Picture{"..A...", "..B...", "..C..."}));
}

// Control nests here: the inner Start plays a whole game to its box before it returns into the old
// game's wait. The old game then finds the running flag down, finishes its fall step and shows its
// own box, so the two boxes come in the order new, old.
TEST_F(GameTest, StartWhileAStoppedGameUnwindsPlaysANewGameThenTheOldOneEnds)
{
    view.atFallStep(1, 2, 1, [&] {
        game.startCommand();  // Stop
        game.startCommand();  // a new game, inside the stopped one's wait
    });
    std::vector<bool> runningDuringBoxes;
    view.onEveryNotify([&](const std::string&) { runningDuringBoxes.push_back(game.isRunning()); });
    game.startCommand();

    EXPECT_EQ(view.notices(), (std::vector<std::string>{kGameOver, kGameOver}));
    EXPECT_EQ(runningDuringBoxes, (std::vector<bool>{true, false})) << "the new game is lost, the old one was stopped";
    EXPECT_EQ(view.spawnTimes().size(), 6u);  // one piece of the old game, five of the new

    const auto& log = view.log();
    const auto first = std::find(log.begin(), log.end(), "Notify " + kGameOver);
    const auto second = std::find(first + 1, log.end(), "Notify " + kGameOver);
    ASSERT_NE(second, log.end());
    const std::vector<std::string> between(first, second);
    // The stop came in the first of ten sub-steps, so nine are left to draw.
    EXPECT_EQ(countOf(between, "RefreshField"), 9) << "the old fall step finishes without waiting";
    EXPECT_EQ(countOf(between, "PumpEvents") + countOf(between, "AddBlock"), 0);
    EXPECT_EQ(log.back(), "SetRunning 0");
    EXPECT_EQ(view.faults(), std::vector<std::string>{});
    EXPECT_FALSE(game.isRunning());
}

struct IdleInputCase {
    // Also serves as the test's name suffix, which GoogleTest requires to be unique and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void(core::Game&)> input;
};

class IdleInputTest : public GameTest, public ::testing::WithParamInterface<IdleInputCase> {};

TEST_P(IdleInputTest, DoesNothingWhileNoGameRuns)
{
    GetParam().input(game);
    // The log was emptied after construction, so a single entry here means that the input reached
    // the view.
    EXPECT_TRUE(view.log().empty());
    EXPECT_FALSE(game.fastDrop());
    EXPECT_FALSE(game.isRunning());
}

INSTANTIATE_TEST_SUITE_P(Inputs, IdleInputTest,
                         ::testing::Values(IdleInputCase{"Up", [](core::Game& g) { g.keyDown(Key::Up); }},
                                           IdleInputCase{"Left", [](core::Game& g) { g.keyDown(Key::Left); }},
                                           IdleInputCase{"Right", [](core::Game& g) { g.keyDown(Key::Right); }},
                                           IdleInputCase{"Down", [](core::Game& g) { g.keyDown(Key::Down); }},
                                           IdleInputCase{"Space", [](core::Game& g) { g.keyDown(Key::Space); }},
                                           IdleInputCase{"OtherKey", [](core::Game& g) { g.keyDown(Key::None); }},
                                           IdleInputCase{"ClickOnTheBackground",
                                                         [](core::Game& g) { g.clickBackground(); }},
                                           IdleInputCase{"Rules",
                                                         [](core::Game& g) {
                                                             // Calls the rules directly, past the key handling,
                                                             // so each of them has to check for a running game
                                                             // itself.
                                                             g.spawnPiece();
                                                             g.dropPiece();
                                                             g.moveDown();
                                                             g.moveLeft();
                                                             g.moveRight();
                                                             g.cycleColours();
                                                             g.clearingPass();
                                                             g.wait(1);
                                                         }}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameTest, ClickOnTheBackgroundPausesARunningGame)
{
    view.atFallStep(1, 1, 3, [&] { game.clickBackground(); });
    game.startCommand();
    EXPECT_EQ(view.notices(), (std::vector<std::string>{kPauseBox, kGameOver}));
}

TEST_F(GameTest, LosingTheFocusPausesAlsoWithoutAGame)
{
    game.focusLost();
    EXPECT_EQ(view.notices(), std::vector<std::string>{kPauseBox});
}

// Sets the clearing flag by hand instead of playing up to a real pass. The piece sits at row 6 of
// an empty well, with room on both sides and below, so walls or blocks cannot be what holds it.
TEST_F(GameTest, KeysAreIgnoredDuringAClearingPassEscapeIncluded)
{
    spawnFirstPiece();
    Access::piece(game).bottomRow = 6;
    Access::clearing(game) = true;
    // A copy taken before the keys, so that a change of colour order shows in the comparison.
    const auto colors = game.piece().colours;
    for (const Key key : {Key::Up, Key::Left, Key::Right, Key::Down, Key::Space, Key::Escape}) game.keyDown(key);

    // Covers Space too, since a pause box would be logged as a Notify entry.
    EXPECT_TRUE(view.log().empty());
    EXPECT_EQ(game.piece().column, 3);
    EXPECT_EQ(game.piece().colours, colors);
    EXPECT_FALSE(game.fastDrop());
    EXPECT_FALSE(game.endRequested());
}

// --- Waits --------------------------------------------------------------------

struct WaitCase {
    double start;
    double end;  // the clock when the wait is over
};

class WaitTest : public GameTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, LastsItsTimeAlsoAcrossMidnight)
{
    view.setLateness(0);
    view.setClock(GetParam().start);
    // Without a running game the wait would return at once and no time would pass.
    Access::running(game) = true;
    game.wait(0.05);
    EXPECT_NEAR(view.elapsed(), 0.05, 1e-9);
    const double day = core::kSecondsPerDay;
    // Brings the difference into the range of half a day either side of zero, so that a clock
    // reading just under 86400 counts as close to an expected 0. The added 1.5 days keep the
    // argument of fmod positive, and subtracting half a day puts zero back in the middle.
    const double offset = std::fmod(view.clock() - GetParam().end + 1.5 * day, day) - 0.5 * day;
    EXPECT_NEAR(offset, 0, 1e-9);
}

// The cases end well before midnight, just short of it, exactly on it (86399.95 + 0.05 gives 0)
// and past it (86399.99 + 0.05 gives 0.04).
INSTANTIATE_TEST_SUITE_P(Clock, WaitTest,
                         ::testing::Values(WaitCase{0, 0.05}, WaitCase{43200, 43200.05}, WaitCase{86399.9, 86399.95},
                                           WaitCase{86399.95, 0}, WaitCase{86399.99, 0.04},
                                           WaitCase{86399.9999, 0.0499}));

TEST_F(GameTest, AFallThatCrossesMidnightKeepsItsPace)
{
    // Midnight comes 0.1 s into the fall, about two waits in, and the 90 waits must still add up
    // to 4.5 s.
    view.setClock(86399.9);
    game.startCommand();
    EXPECT_NEAR(view.spawnTimes()[1] - view.spawnTimes()[0], 4.5, 0.001);
}

// Tries both early exits in turn: first no game, then a running game with the fast drop on. The
// empty log also shows that neither call pumped events.
TEST_F(GameTest, WaitReturnsAtOnceWhenDroppingOrWithoutAGame)
{
    game.wait(0.05);  // no game
    Access::running(game) = true;
    Access::fastDrop(game) = true;
    game.wait(0.05);
    EXPECT_TRUE(view.log().empty());
    EXPECT_EQ(view.elapsed(), 0);
}

}  // namespace
}  // namespace stakari_test
