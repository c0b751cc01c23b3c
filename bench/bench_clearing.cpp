// How long a clearing pass lasts on screen, with the real drawing and the
// real frame hold: three blocks that clear in a row, and the blocks above
// them falling one row.
//
// Plays RUNS games (default 5) with pieces of known colours: the first lands
// in column 3, the second in column 2, the third in column 4, each dropped
// at once, so that the three blue bottom blocks form a row, clear, and the
// two blocks above each fall one row. A time that wraps the real one notes
// every frame hold of the pass; the pass lasts from the first hold's start
// to the last hold's end (its first redraw, some 0.1 ms, before that).
// Prints, as "key value" lines, the frame holds per pass (20 when it holds
// each of its frames: 15 while shrinking, 5 while falling) and the pass's
// length, per run and summed up; bench/run.sh holds the limits. Exits 0 when
// it measured, 1 when the game went otherwise.
//
//   bench_clearing [RUNS]                        offscreen platform
//   QT_QPA_PLATFORM=xcb bench_clearing [RUNS]    the X server named by DISPLAY

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support.hpp"
#include "core/game.hpp"
#include "ui/pictures.hpp"
#include "ui/playfield.hpp"
#include "ui/qt_drawing.hpp"
#include "ui/qt_time.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kColours = 7;  // every code has a slot of its own: code 9 + slot
constexpr core::ColourCode kBlue = 9, kGreen = 10, kRed = 12, kWhite = 15;

// The pieces, top to bottom, then a fourth that ends the game.
constexpr std::array<std::array<core::ColourCode, 3>, 4> kPieces{{
    {kRed, kGreen, kBlue},  // column 3
    {kGreen, kRed, kBlue},  // column 2
    {kGreen, kRed, kBlue},  // column 4
    {kWhite, kWhite, kGreen},
}};

// The draws of a game, in the order the game makes them: the first piece's
// colours when it starts, each next piece's at the spawn before.
class KnownColours final : public core::RandomSource {
public:
    void newGame() { next_ = 0; }
    void seed(std::uint32_t) override {}
    float next() override
    {
        const std::size_t draw = next_++;
        const core::ColourCode code = draw < kPieces.size() * 3 ? kPieces[draw / 3][draw % 3] : kWhite;
        return (static_cast<float>(code - 9) + 0.5f) / kColours;
    }

private:
    std::size_t next_ = 0;
};

class QuietHost final : public core::Host {
public:
    void notify(const std::string&) override {}
    void beep() override {}
    std::string text(core::TextId) const override { return {}; }
    core::WindowState windowState() const override { return core::WindowState::Active; }
    void endProgram() override {}
};

// The real time; drops each piece as it comes, moves the second left and
// the third right, stops the game at the fourth, and times the frame holds.
class ScriptedTime final : public core::Time {
public:
    explicit ScriptedTime(core::Time& real) : real_(real) {}
    void play(core::Game& game) { game_ = &game; }

    void pumpEvents(double maxSeconds) override
    {
        const int piece = game_->spritesNamed() / 3 - firstName_ / 3;
        if (piece != lastPiece_) {
            lastPiece_ = piece;
            if (piece == 2) game_->moveLeft();
            if (piece == 3) game_->moveRight();
            if (piece <= 3) game_->keyDown(core::Key::Down);
            if (piece == 4 && game_->isRunning()) game_->startCommand();  // Stop
        }
        real_.pumpEvents(maxSeconds);
    }
    double clock() override { return real_.clock(); }
    void holdFrame() override
    {
        const Clock::time_point start = Clock::now();
        real_.holdFrame();
        if (holds == 0) passStart = start;
        passEnd = Clock::now();
        ++holds;
    }

    void newGame()
    {
        firstName_ = game_->spritesNamed();
        lastPiece_ = 0;
        holds = 0;
    }

    int holds = 0;
    Clock::time_point passStart, passEnd;

private:
    core::Time& real_;
    core::Game* game_ = nullptr;
    int firstName_ = 0;
    int lastPiece_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    bench::chooseDefaultPlatform();
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QWidget window;
    auto* field = new ui::Playfield(&window);
    ui::DrawingControls controls{field,
                                 {new QLabel(&window), new QLabel(&window), new QLabel(&window)},
                                 new QLabel(&window),
                                 new QLabel(&window)};
    const ui::Pictures pictures;
    const core::Choices choices{.colourCount = kColours};
    ui::QtDrawing drawing(controls, pictures, choices);
    QuietHost host;
    ui::QtTime realTime;
    ScriptedTime time(realTime);
    KnownColours random;
    core::Game game(drawing, host, time, random);
    game.setColourCount(choices.colourCount);
    time.play(game);
    window.resize(field->size());
    window.show();
    if (!bench::waitUntilExposed(window)) {
        std::fprintf(stderr, "bench_clearing: the window was never shown\n");
        return 1;
    }

    std::vector<double> seconds, holds;
    for (int run = 0; run < runs; ++run) {
        time.newGame();
        random.newGame();
        game.startCommand();
        if (time.holds == 0 || game.score() != 300) {
            std::fprintf(stderr, "bench_clearing: run %d: no pass of three blocks (score %d)\n", run + 1, game.score());
            return 1;
        }
        const double length = std::chrono::duration<double>(time.passEnd - time.passStart).count();
        seconds.push_back(length);
        holds.push_back(time.holds);
        std::printf("run_%d_frame_holds %d\nrun_%d_pass_s %.4f\n", run + 1, time.holds, run + 1, length);
    }
    std::printf("runs %d\n", runs);
    bench::printSummary("frame_holds", bench::summarise(holds), {}, 1, 0);
    bench::printSummary("clearing_pass", bench::summarise(seconds), "s");
    return 0;
}
