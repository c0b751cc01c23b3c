// What the rules tell of a game as it goes (core::Events): each landing,
// each refused move, each pass of a chain with what it removed, the end; and
// the slower pace of the fall.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game_fixture.hpp"
#include "well_setup.hpp"

namespace stakari_test {
namespace {

// Each event as "Op" or "Cleared pass colour:count ...", with the number of
// view calls before it, so that the order against the drawing shows.
class RecordingEvents final : public core::Events {
public:
    explicit RecordingEvents(const FakeView& view) : view_(view) {}

    void pieceSpawned() override { add("Spawned"); }
    void pieceMoved() override { add("Moved"); }
    void pieceCycled() override { add("Cycled"); }
    void moveBlocked() override { add("Blocked"); }
    void pieceLanded() override { add("Landed"); }
    void passCleared(int pass, const std::array<int, core::kLastCode + 1>& removed) override
    {
        std::string entry = "Cleared " + std::to_string(pass);
        for (std::size_t code = 0; code < removed.size(); ++code)
            if (removed[code] > 0) entry += " " + std::to_string(code) + ":" + std::to_string(removed[code]);
        add(entry);
    }
    void gameOver() override { add("Over"); }

    std::vector<std::string> events;
    std::vector<std::string> lastViewCall;  // the view's call just before each event
    std::vector<std::size_t> viewCalls;     // how many there were before it

private:
    void add(const std::string& entry)
    {
        events.push_back(entry);
        lastViewCall.push_back(view_.log().empty() ? std::string() : view_.log().back());
        viewCalls.push_back(view_.log().size());
    }
    const FakeView& view_;
};

class EventsTest : public GameTest {
protected:
    EventsTest() { game.setEvents(events); }
    RecordingEvents events{view};
};

// Blue over cyan over red completes a row of blue; a green block falls onto
// two others and that column clears in a second pass: each pass is told
// after its score is shown, with the colours it removed.
TEST_F(EventsTest, EachPassOfAChainIsToldWithWhatItRemoved)
{
    random.play(drawsFor({kBlue, kCyan, kRed, kBlue, kGreen, kCyan}, 7));
    view.atFallStep(1, 1, 1, [&] { putPicture(game, view, {"...B..", ".A.A..", ".E.B..", ".F.B.."}); });
    view.atFallStep(2, 1, 1, [&] { game.startCommand(); });
    game.startCommand();

    const std::string blue = std::to_string(kBlue), green = std::to_string(kGreen);
    EXPECT_EQ(events.events, (std::vector<std::string>{"Spawned", "Landed", "Cleared 1 " + blue + ":3",
                                                       "Cleared 2 " + green + ":3", "Spawned", "Landed", "Over"}));
    EXPECT_EQ(events.lastViewCall[2], "Beep");
    EXPECT_EQ(events.lastViewCall[3], "Beep");
    EXPECT_EQ(game.score(), 600);
}

// A move the wall or a taller column refuses is told as refused; one that
// is made, as a move; a colour cycle, as a cycle.
TEST_F(EventsTest, ARefusedMoveIsToldAndAMadeOneIsAMove)
{
    view.atFallStep(1, 1, 1, [&] { putPicture(game, view, {"...A..", "...A..", "...A..", "...A.."}); });
    view.atFallStep(1, 8, 1, [&] {
        game.keyDown(Key::Right);  // column 4 holds blocks from row 9 down: beside the piece's rows
        game.keyDown(Key::Left);
        game.keyDown(Key::Left);
        game.keyDown(Key::Left);  // the wall
        game.keyDown(Key::Up);
        game.startCommand();
    });
    game.startCommand();
    EXPECT_EQ(events.events, (std::vector<std::string>{"Spawned", "Blocked", "Moved", "Moved", "Blocked", "Cycled",
                                                       "Landed", "Over"}));
}

TEST_F(EventsTest, TheEndIsToldBeforeTheGameOverBox)
{
    game.startCommand();  // four pieces fill column 3, the fifth ends the game
    ASSERT_FALSE(events.events.empty());
    EXPECT_EQ(events.events.back(), "Over");
    EXPECT_EQ(std::count(events.events.begin(), events.events.end(), "Landed"), 4);
    std::size_t next = events.viewCalls.back();
    while (next < view.log().size() && view.log()[next].rfind("Text", 0) == 0) ++next;  // the box's text
    ASSERT_LT(next, view.log().size());
    EXPECT_EQ(view.log()[next].rfind("Notify", 0), 0u) << "the box is not the next call";
}

// Slowed down, each fall waits two or four times as long; the clearing
// animation keeps its frames.
TEST_F(GameTest, ASlowerPaceLengthensEveryWaitOfTheFall)
{
    std::map<int, double> firstPieceSeconds;
    for (const int slowdown : core::kSlowdowns) {
        FakeView slowView;
        ScriptedRandom slowRandom{drawsFor({kBlue, kGreen, kCyan}, 7)};
        core::Game slowGame{slowView, slowView, slowView, slowRandom};
        slowGame.setSlowdown(slowdown);
        slowGame.startCommand();
        ASSERT_GE(slowView.spawnTimes().size(), 2u);
        firstPieceSeconds[slowdown] = slowView.spawnTimes()[1] - slowView.spawnTimes()[0];
    }
    EXPECT_GT(firstPieceSeconds[1], 4.0);
    EXPECT_NEAR(firstPieceSeconds[2], 2 * firstPieceSeconds[1], 1e-3);
    EXPECT_NEAR(firstPieceSeconds[4], 4 * firstPieceSeconds[1], 1e-3);
}

}  // namespace
}  // namespace stakari_test
