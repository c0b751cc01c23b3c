// A game runs only while its window is active: away from it, the fall is held
// and the pause box waits for the player.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game_fixture.hpp"

namespace stakari_test {
namespace {

using core::WindowState;

// When the player goes away: with the focus loss during a fall, or when the
// pause box they opened closes and the desktop gives the keyboard elsewhere.
enum class When { FocusLost, AfterThePauseBox };

class AwayTest : public GameTest {
protected:
    // At the third sub-step of the first fall the window goes `away` for
    // `seconds` of the game's time, then is active again. Boxes and redraws
    // are timed.
    void goAwayDuringTheFirstFall(When when, WindowState away, double seconds)
    {
        const auto leave = [this, away, seconds] {
            view.setWindowState(away);
            awaySince_ = view.elapsed();
            backAt_ = awaySince_ + seconds;
        };
        view.atFallStep(1, 1, 3, [this, when, leave] {
            if (when == When::FocusLost) {
                leave();
                game.focusLost();
            } else {
                game.keyDown(Key::Space);
            }
        });
        if (when == When::AfterThePauseBox) view.atNotify(1, leave);
        view.onEveryPump([this](const PumpInfo&) {
            comeBackInTime();
            return false;
        });
        view.onEveryNotify([this](const std::string& text) {
            if (text == kPauseBox) pauseTimes_.push_back(view.elapsed());
        });
        view.setObserver([this](std::string_view op) {
            if (op == "RefreshField" && awaySince_ >= 0 && firstRedrawAfterAway_ < 0)
                firstRedrawAfterAway_ = view.elapsed();
        });
    }
    void comeBackInTime()
    {
        if (awaySince_ >= 0 && view.elapsed() >= backAt_) view.setWindowState(WindowState::Active);
    }

    double awaySince_ = -1, backAt_ = -1, firstRedrawAfterAway_ = -1;
    std::vector<double> pauseTimes_;
};

struct AwayCase {
    const char* name;
    When when;
    WindowState away;
    double seconds;  // until the window is active again
    std::vector<std::string> boxes;
    bool boxOnReturn;  // the last pause box greets the player back
};

void PrintTo(const AwayCase& c, std::ostream* out) { *out << c.name; }

class AwayCaseTest : public AwayTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(AwayCaseTest, HoldsTheFallUntilTheWindowIsActive)
{
    const AwayCase& c = GetParam();
    goAwayDuringTheFirstFall(c.when, c.away, c.seconds);
    game.startCommand();

    EXPECT_EQ(view.notices(), c.boxes);
    ASSERT_FALSE(pauseTimes_.empty());
    EXPECT_GE(firstRedrawAfterAway_, backAt_) << "the piece moved before the window was active again";
    if (c.boxOnReturn)
        EXPECT_GE(pauseTimes_.back(), backAt_);
    else
        EXPECT_LE(pauseTimes_.back(), awaySince_);
    EXPECT_EQ(view.faults(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Away, AwayCaseTest,
    ::testing::Values(
        // Another program takes the keyboard, or the window is minimised: no
        // box until the player is back, then the box.
        AwayCase{"AnotherProgramTakesTheKeyboard",
                 When::FocusLost,
                 WindowState::Inactive,
                 30.0,
                 {kPauseBox, kGameOver},
                 true},
        AwayCase{"Minimised", When::FocusLost, WindowState::Minimised, 20.0, {kPauseBox, kGameOver}, true},
        // The desktop hands the keyboard back soon after the box: the game goes on.
        AwayCase{"KeyboardBackSoonAfterTheBox",
                 When::AfterThePauseBox,
                 WindowState::Inactive,
                 1.0,
                 {kPauseBox, kGameOver},
                 false},
        // It gives it to another program: held, and the box again once back.
        AwayCase{"KeyboardElsewhereAfterTheBox",
                 When::AfterThePauseBox,
                 WindowState::Inactive,
                 30.0,
                 {kPauseBox, kPauseBox, kGameOver},
                 true}),
    [](const auto& param) { return std::string(param.param.name); });

// Coming back with a click on the playfield, or losing the focus again: the
// hold's own box comes, and no other.
TEST_F(AwayTest, NothingElseOpensABoxWhileHeld)
{
    goAwayDuringTheFirstFall(When::AfterThePauseBox, WindowState::Inactive, 30.0);
    bool triedAgain = false;
    view.onEveryPump([this, &triedAgain](const PumpInfo&) {
        if (pauseTimes_.size() == 1 && !triedAgain) {
            triedAgain = true;
            game.focusLost();
            game.clickBackground();
            game.pauseCommand();
        }
        comeBackInTime();
        return false;
    });
    game.startCommand();
    EXPECT_TRUE(triedAgain);
    EXPECT_EQ(view.notices(), (std::vector<std::string>{kPauseBox, kPauseBox, kGameOver}));
}

TEST_F(AwayTest, TheEndWhileAwayReturnsAtOnce)
{
    goAwayDuringTheFirstFall(When::AfterThePauseBox, WindowState::Inactive, 1e9);
    view.onEveryPump([this](const PumpInfo&) {
        if (!pauseTimes_.empty() && view.elapsed() > awaySince_ + 60) game.requestEnd();
        return false;
    });
    game.startCommand();
    EXPECT_EQ(view.notices(), std::vector<std::string>{kPauseBox});
    EXPECT_EQ(view.endProgramCalls(), 1);
    EXPECT_EQ(view.callsAfterEnd(), 0);
}

// Idle, a focus loss shows the box as ever and holds nothing.
TEST_F(AwayTest, IdleTheBoxComesAloneWhateverTheWindow)
{
    for (const WindowState state : {WindowState::Inactive, WindowState::Minimised}) {
        view.clearLog();
        view.setWindowState(state);
        game.focusLost();
        EXPECT_EQ(view.count("Notify"), 1);
        EXPECT_EQ(view.count("PumpEvents"), 0);
    }
}

}  // namespace
}  // namespace stakari_test
