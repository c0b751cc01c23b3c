// A long run of random play: keys at random pumps, colour counts changed on
// the fly, pause boxes, stops, and games begun while a stopped one unwinds.
// After every landing (once its chain is over) the grids and the sprites on
// the fake playfield must agree, and the score must be the sum of the scoring
// table over the clearing passes; while a piece falls, the playfield holds the
// blocks of the well and the three sprites of that piece, in its column.
//
// The landing recorded after a Stop is not checked: the stopped piece's
// sprites stay where the fall left them, and after a game begun inside the
// stopped one the landing writes the last piece of that game into the grids.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "fake_view.hpp"
#include "well_setup.hpp"

namespace stakari_test {
namespace {

constexpr int kPieces = 2000;  // over all games
constexpr int kMaxDepth = 3;   // games inside stopped games, the outermost included
constexpr std::size_t kMaxProblems = 20;

const std::string kGameOver = "Вот и приплыли!";

// The points of one clearing pass, written out afresh from the table.
std::int64_t tablePoints(int removed)
{
    if (removed == 3) return 300;
    if (removed >= 4 && removed <= 6) return 100 * removed + 100;
    return 200 * removed + 200;
}

std::string label(std::int64_t score)
{
    std::string digits = std::to_string(score);
    if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    return digits.substr(digits.size() - 6);
}

class RandomPlay {
public:
    explicit RandomPlay(std::uint32_t seed) : rng_(seed)
    {
        view_.setLogging(false);
        view_.setClock(86000);  // the run crosses midnight early on
        view_.setObserver([this](std::string_view op) { observe(op); });
        view_.onEveryPump([this](const PumpInfo&) { return pump(); });
    }

    void run()
    {
        while (pieces_ < kPieces && problems_.size() < kMaxProblems) start();
        if (!view_.faults().empty()) problem("view faults, the first: " + view_.faults().front());
    }

    const std::vector<std::string>& problems() const { return problems_; }

    // What the run went through, so that it cannot pass by doing little.
    int pieces_ = 0, games_ = 0, landingsChecked_ = 0, lostGamesChecked_ = 0, fallsChecked_ = 0;
    int stops_ = 0, nestedGames_ = 0, deepest_ = 0, passes_ = 0, chains_ = 0, boxes_ = 0;
    std::set<int> colCounts_;

private:
    bool chance(unsigned inN) { return rng_() % inN == 0; }

    void start()
    {
        ++depth_;
        deepest_ = std::max(deepest_, depth_);
        game_.startCommand();
        --depth_;
    }

    // One pump of a wait: check the falling piece, then play the events that
    // arrived meanwhile. Returns whether any was handled.
    bool pump()
    {
        if (!game_.isRunning()) {
            // A stopped game unwinds: now and then the player starts anew at once.
            if (pieces_ >= kPieces || depth_ >= kMaxDepth || !chance(2)) return false;
            ++nestedGames_;
            start();
            return true;
        }
        checkFall();
        if (pieces_ >= kPieces || problems_.size() >= kMaxProblems) {
            stop();
            return true;
        }
        if (chance(1500)) {
            stop();
            if (depth_ < kMaxDepth && chance(2)) {
                ++nestedGames_;
                start();
            }
            return true;
        }
        bool handled = false;
        for (int events = 0; events < 4 && chance(8); ++events) {
            playEvent();
            handled = true;
        }
        return handled;
    }

    void stop()
    {
        ++stops_;
        game_.startCommand();
    }

    void playEvent()
    {
        const auto r = rng_() % 100;
        if (r < 28)
            game_.keyDown(core::Key::Left);
        else if (r < 56)
            game_.keyDown(core::Key::Right);
        else if (r < 76)
            game_.keyDown(core::Key::Up);
        else if (r < 83)
            game_.keyDown(core::Key::Down);
        else if (r < 86)
            game_.keyDown(core::Key::Space);
        else if (r < 88)
            game_.keyDown(core::Key::None);
        else if (r < 90)
            game_.clickBackground();
        else if (r < 91)
            game_.focusLost();
        else if (r < 93)
            game_.pauseCommand();
        else {
            // Few colours make runs and chains; the counts of many colours still come up.
            constexpr std::array<int, 10> counts{3, 3, 3, 3, 4, 4, 4, 5, 6, 7};
            game_.setColourCount(counts[rng_() % counts.size()]);
            colCounts_.insert(game_.colourCount());
        }
    }

    void observe(std::string_view op)
    {
        if (op == "ClearBlocks") {  // a game begins
            if (removedInPass_ != 0) problem("blocks removed without a score");
            ++games_;
            expectedScore_ = 0;
            removedInPass_ = 0;
        } else if (op == "RemoveBlock") {
            ++removedInPass_;
        } else if (op == "ShowScore") {
            if (removedInPass_ > 0) {
                expectedScore_ += tablePoints(removedInPass_);
                ++passes_;
                ++passesOfLanding_;
            } else {
                expectedScore_ = 0;  // the Start command shows the score of a new game
            }
            removedInPass_ = 0;
            if (view_.score() != label(expectedScore_))
                problem("score shows " + view_.score() + ", the passes make " + label(expectedScore_));
        } else if (op == "ShowNext") {
            for (const core::ColourCode code : game_.nextColours())
                if (!core::codesInPlay(game_.colourCount()).contains(code))
                    problem("code " + std::to_string(code) + " drawn with " + std::to_string(game_.colourCount()) +
                            " colours");
            // From the spawn of a running game: the last piece has landed and
            // its chain is over (or the game has just begun, on an empty well).
            if (game_.isRunning()) {
                checkWell({});
                ++landingsChecked_;
                if (passesOfLanding_ >= 2) ++chains_;
                passesOfLanding_ = 0;
                ++pieces_;
            }
        } else if (op == "Notify") {
            ++boxes_;
            // A lost game: the failed piece stays in the entry cells, in no grid.
            if (view_.notices().back() == kGameOver && game_.isRunning()) {
                checkWell(std::set<std::string>(game_.piece().names.begin(), game_.piece().names.end()));
                for (int block = 0; block < 3; ++block) {
                    const Sprite* sprite = view_.find(game_.piece().names[block]);
                    const core::Rect entry{core::cellLeft(core::kEntryColumn), core::cellTop(block + 1), 500, 500};
                    if (!sprite || !(sprite->rect == entry)) problem("the failed piece is not in its entry cells");
                }
                ++lostGamesChecked_;
            }
        }
    }

    void checkWell(const std::set<std::string>& others)
    {
        for (const std::string& p : wellProblems(game_, view_, besides(others))) problem(p);
        if (game_.score() != expectedScore_)
            problem("score " + std::to_string(game_.score()) + ", the passes make " + std::to_string(expectedScore_));
    }

    // During a fall step: the blocks of the well and the falling piece are
    // the only sprites, and the piece is in its column, entering its bottom row.
    void checkFall()
    {
        ++fallsChecked_;
        std::size_t blocks = 0;
        for (int column = 1; column <= core::kColumns; ++column)
            for (int row = 1; row <= core::kRows; ++row)
                if (game_.well().cellColour[column][row] != 0) ++blocks;
        if (view_.spriteCount() != blocks + 3)
            problem(std::to_string(view_.spriteCount()) + " sprites for " + std::to_string(blocks) +
                    " blocks and a falling piece");
        std::array<core::Rect, 3> rects{};
        for (int block = 0; block < 3; ++block) {
            const Sprite* sprite = view_.find(game_.piece().sprites[block]);
            if (!sprite || sprite->name != game_.piece().names[block] || sprite->code != game_.piece().colours[block]) {
                problem("the falling piece's sprite " + game_.piece().names[block] + " is missing or wrong");
                return;
            }
            rects[block] = sprite->rect;
        }
        const float left = core::cellLeft(game_.piece().column);
        const float bottom = rects[2].top;
        const bool inColumn = std::all_of(rects.begin(), rects.end(), [&](const core::Rect& r) {
            return r.left == left && r.width == 500 && r.height == 500;
        });
        const bool stacked = rects[1].top == bottom - 500 && rects[0].top == bottom - 1000;
        const bool entering =
            bottom > core::cellTop(game_.piece().bottomRow - 1) && bottom <= core::cellTop(game_.piece().bottomRow);
        if (!inColumn || !stacked || !entering)
            problem("the falling piece is off its column " + std::to_string(game_.piece().column) + " or row " +
                    std::to_string(game_.piece().bottomRow));
    }

    void problem(const std::string& what)
    {
        if (problems_.size() < kMaxProblems)
            problems_.push_back("piece " + std::to_string(pieces_) + " of game " + std::to_string(games_) + ": " +
                                what);
    }

    std::mt19937 rng_;
    FakeView view_;
    core::StdRandom colours_;
    core::Game game_{view_, view_, view_, colours_};

    int depth_ = 0;
    int removedInPass_ = 0;
    int passesOfLanding_ = 0;
    std::int64_t expectedScore_ = 0;
    std::vector<std::string> problems_;
};

TEST(Soak, ThousandsOfRandomPiecesKeepTheGridsTheSpritesAndTheScoreInStep)
{
    RandomPlay play(20240611);
    play.run();

    EXPECT_EQ(play.problems(), std::vector<std::string>{});
    EXPECT_GE(play.pieces_, kPieces);
    // The run went through what it is meant to try.
    EXPECT_GE(play.landingsChecked_, kPieces);
    EXPECT_GT(play.lostGamesChecked_, 10);
    EXPECT_GT(play.fallsChecked_, 10 * kPieces);
    EXPECT_GT(play.stops_, 10);
    EXPECT_GT(play.nestedGames_, 3);
    EXPECT_EQ(play.deepest_, kMaxDepth);
    EXPECT_GT(play.passes_, kPieces / 10);
    EXPECT_GT(play.chains_, 10);
    EXPECT_GT(play.boxes_, play.games_);
    EXPECT_EQ(play.colCounts_, (std::set<int>{3, 4, 5, 6, 7}));
    std::cout << play.pieces_ << " pieces in " << play.games_ << " games (" << play.lostGamesChecked_ << " lost, "
              << play.stops_ << " stops, " << play.nestedGames_ << " begun inside a stopped one), " << play.passes_
              << " clearing passes, " << play.chains_ << " chains, " << play.boxes_ << " boxes\n";
}

}  // namespace
}  // namespace stakari_test
