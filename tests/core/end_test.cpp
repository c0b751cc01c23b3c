// Ending the program at once (Escape, Exit, closing the window): from a wait
// of a fall, from inside a box, and from inside a game begun while a stopped
// one unwinds. After the end the rules make no view call at all: no further
// step, box, redraw or landing, at any depth, and the program is told once.

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game_fixture.hpp"

namespace stakari_test {
namespace {

// What the rules hold when the end is asked for; none of it may change after.
struct GameState {
    decltype(core::Well::cellColour) cellColour;
    decltype(core::Well::cellName) cellName;
    std::array<core::ColourCode, 3> pieceColours;
    std::array<std::string, 3> pieceNames;
    std::int16_t pieceColumn, pieceBottomRow;
    std::int32_t spritesNamed, score;
    std::int16_t removedLastPass;
    friend bool operator==(const GameState&, const GameState&) = default;
};

GameState stateOf(const core::Game& game)
{
    return {game.well().cellColour, game.well().cellName, game.piece().colours,
            game.piece().names,     game.piece().column,  game.piece().bottomRow,
            game.spritesNamed(),    game.score(),         game.removedLastPass()};
}

class EndTest;

struct EndCase {
    const char* name;
    std::function<void(EndTest&)> script;  // arranges the end on the fake view
    int depth;                             // Start commands under way when the end comes
    std::vector<std::string> boxes;        // shown up to the end, the one it came in included

    friend void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }
};

class EndTest : public GameTest, public ::testing::WithParamInterface<EndCase> {
public:
    using GameTest::game;
    using GameTest::view;

    EndTest()
    {
        // The first view call after the end fails the test at once: a rule
        // that runs on might otherwise play forever, its waits now returning at once.
        view.setObserver([this](std::string_view op) {
            if (view.callsAfterEnd() > 0) throw std::logic_error("view call after the end: " + std::string(op));
        });
    }

    // The Start command as the window gives it, counting how deep it runs.
    void start()
    {
        ++depth;
        game.startCommand();
        --depth;
    }
    void stopAndStartAgain()
    {
        start();  // Stop
        start();  // a new game inside the stopped one's wait
    }
    void escape()
    {
        endBy([this] { game.keyDown(Key::Escape); });
    }
    void close()
    {
        endBy([this] { game.requestEnd(); });
    }

    int depth = 0;
    std::optional<GameState> atEnd;
    int depthAtEnd = 0;
    std::size_t logAtEnd = 0;

private:
    void endBy(const std::function<void()>& how)
    {
        how();
        atEnd = stateOf(game);
        depthAtEnd = depth;
        logAtEnd = view.log().size();
    }
};

TEST_P(EndTest, NothingRunsAfterTheEnd)
{
    const EndCase& c = GetParam();
    c.script(*this);
    start();

    ASSERT_TRUE(atEnd.has_value()) << "the script never reached the end";
    EXPECT_EQ(depthAtEnd, c.depth);
    EXPECT_EQ(view.endProgramCalls(), 1);
    EXPECT_EQ(view.callsAfterEnd(), 0);
    EXPECT_EQ(view.log().size(), logAtEnd);
    EXPECT_EQ(view.log().back(), "EndProgram");
    EXPECT_EQ(view.notices(), c.boxes);
    EXPECT_TRUE(stateOf(game) == *atEnd) << "a step, landing or clearing pass ran after the end";
    EXPECT_EQ(view.faults(), std::vector<std::string>{});

    // Whatever the window still delivers on its way out (a close after Exit,
    // a stray key or click) does nothing, and the program is not told again.
    for (const Key key : {Key::Up, Key::Left, Key::Right, Key::Down, Key::Space, Key::Escape}) game.keyDown(key);
    game.startCommand();
    game.pauseCommand();
    game.clickBackground();
    game.focusLost();
    game.requestEnd();
    EXPECT_EQ(view.callsAfterEnd(), 0);
    EXPECT_EQ(view.endProgramCalls(), 1);
    EXPECT_TRUE(stateOf(game) == *atEnd);
}

// The first piece of the game begun inside the stopped one is piece 2.
std::vector<EndCase> endCases()
{
    return {
        EndCase{"EscapeDuringAFall", [](EndTest& t) { t.view.atFallStep(1, 3, 4, [&t] { t.escape(); }); }, 1, {}},
        EndCase{"CloseDuringALaterPiece", [](EndTest& t) { t.view.atFallStep(3, 2, 7, [&t] { t.close(); }); }, 1, {}},
        EndCase{"EscapeAfterAMoveInTheSameWait",
                [](EndTest& t) {
                    t.view.atFallStep(1, 5, 2, [&t] {
                        t.game.keyDown(Key::Left);
                        t.escape();
                    });
                },
                1,
                {}},
        EndCase{"EscapeInTheNextPieceAfterAFastDrop",
                [](EndTest& t) {
                    t.view.atFallStep(1, 1, 1, [&t] { t.game.keyDown(Key::Down); });
                    t.view.atFallStep(2, 1, 1, [&t] { t.escape(); });
                },
                1,
                {}},
        EndCase{"CloseInsideThePauseBox",
                [](EndTest& t) {
                    t.view.atFallStep(1, 2, 5, [&t] { t.game.keyDown(Key::Space); });
                    t.view.atNotify(1, [&t] { t.close(); });
                },
                1,
                {kPauseBox}},
        EndCase{
            "CloseInsideTheGameOverBox", [](EndTest& t) { t.view.atNotify(1, [&t] { t.close(); }); }, 1, {kGameOver}},
        EndCase{"EscapeWhileAStoppedGameUnwinds",
                [](EndTest& t) {
                    t.view.atFallStep(1, 2, 1, [&t] { t.start(); });  // Stop; the wait runs on
                    t.view.at([](const PumpInfo& i) { return i.piece == 1 && i.fallStep == 2 && i.pumpInSubStep == 2; },
                              [&t] { t.escape(); });
                },
                1,
                {}},
        EndCase{"CloseInsideANestedGame",
                [](EndTest& t) {
                    t.view.atFallStep(1, 2, 1, [&t] { t.stopAndStartAgain(); });
                    t.view.atFallStep(2, 3, 4, [&t] { t.close(); });
                },
                2,
                {}},
        EndCase{"EscapeInAGameNestedTwoDeep",
                [](EndTest& t) {
                    t.view.atFallStep(1, 2, 1, [&t] { t.stopAndStartAgain(); });
                    t.view.atFallStep(2, 4, 3, [&t] { t.stopAndStartAgain(); });
                    t.view.atFallStep(4, 1, 6, [&t] { t.escape(); });  // the third game's second piece
                },
                3,
                {}},
        EndCase{"CloseInsideThePauseBoxOfANestedGame",
                [](EndTest& t) {
                    t.view.atFallStep(1, 2, 1, [&t] { t.stopAndStartAgain(); });
                    t.view.atFallStep(2, 1, 3, [&t] { t.game.keyDown(Key::Space); });
                    t.view.atNotify(1, [&t] { t.close(); });
                },
                2,
                {kPauseBox}},
        EndCase{"CloseInsideTheGameOverBoxOfANestedGame",
                [](EndTest& t) {
                    t.view.atFallStep(1, 2, 1, [&t] { t.stopAndStartAgain(); });
                    t.view.atNotify(1, [&t] { t.close(); });  // the nested game is lost
                },
                2,
                {kGameOver}},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, EndTest, ::testing::ValuesIn(endCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameTest, EscapeWithoutAGameEndsTheProgramAndDoesNothingElse)
{
    game.keyDown(Key::Escape);
    EXPECT_EQ(view.log(), std::vector<std::string>{"EndProgram"});
    EXPECT_TRUE(game.endRequested());
    game.startCommand();
    EXPECT_EQ(view.callsAfterEnd(), 0) << "no game starts after the end";
}

}  // namespace
}  // namespace stakari_test
