// The pace of the fall with the real window and the real event pump.
//
// Plays GAMES games (default 6). In each, the first piece falls untouched into
// the empty well; when the second piece appears the game is stopped and its
// game-over box answered. A pump that wraps the real one watches every clock
// reading of the rules:
//  - a fall step ends with the last reading before the top sprite leaves a
//    multiple of 500 twips, i.e. when the step's tenth wait is over;
//  - the piece appears right after the game loop's seeding reading and lands
//    right after the last reading of its last wait (no reading lies between).
// Prints, as "key value" lines, the fall steps as a ratio to 0.5 s and the
// landing times (mean, median, min, max, and where the slowest step fell, to
// tell a stall of the machine from a regression); and, to tell where the
// time goes, per sub-step how long its wait ran past 0.05 s and how long the
// move and redraw between two waits took (a wait starts with a reading that
// follows another with no pump between them), the pumps per wait (two when
// the pump blocks: more means it spins) and the process CPU time over wall
// time while the games ran. bench/run.sh holds the limits. Exits 0 when it
// measured, 1 when the watch failed.
//
//   bench_pacing [GAMES]                        offscreen platform
//   QT_QPA_PLATFORM=xcb bench_pacing [GAMES]    the X server named by DISPLAY

#include <QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "bench/support.hpp"
#include "core/game.hpp"
#include "ui/main_window.hpp"
#include "ui/qt_time.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Wraps the real pump; notes what the rules look like at every clock reading.
class WatchingPump final : public core::Time {
public:
    explicit WatchingPump(core::Time& real) : real_(real) {}

    void watch(ui::MainWindow& form) { form_ = &form; }

    // Called before each game: the sprite counter as the game starts.
    void newGame()
    {
        firstName_ = form_->game().spritesNamed();
        appeared_.reset();
        stepStart_.reset();
        stopAsked_ = false;
    }

    void pumpEvents(double maxSeconds) override
    {
        pumpedSinceReading_ = true;
        if (watchingFirstPiece_) ++pumps;
        if (stopAsked_ && form_->game().isRunning()) form_->startCommand();  // the Stop command
        real_.pumpEvents(maxSeconds);
    }
    void holdFrame() override { real_.holdFrame(); }

    double clock() override
    {
        const Clock::time_point now = Clock::now();
        const double reading = real_.clock();
        if (form_ && form_->game().isRunning()) observe(now);
        pumpedSinceReading_ = false;
        return reading;
    }

    std::vector<double> fallSteps;  // seconds
    std::vector<double> landings;   // seconds from appearance to landing
    // While the first piece falls, per sub-step: how much longer than 0.05 s
    // its wait lasted, and the time from the end of one wait to the start of
    // the next (the piece's move and the redraw).
    std::vector<double> waitOvershoots, betweenWaits;
    int pumps = 0;  // while the first piece falls
    int waits = 0;

private:
    void observe(Clock::time_point now)
    {
        core::Game& game = form_->game();
        const int piece = (game.spritesNamed() - firstName_) / 3;  // 0 before the first spawn
        if (piece == 0) {  // the game loop's seeding reading, just before the spawn
            appeared_ = now;
            return;
        }
        watchingFirstPiece_ = piece == 1;
        if (piece == 1) {
            // A wait starts with a reading that follows another with no pump
            // between them; the reading before it was the previous wait's last.
            if (!pumpedSinceReading_) {
                if (waitStart_) {
                    waitOvershoots.push_back(secondsBetween(*waitStart_, lastReading_) - core::kSubStepSeconds);
                    betweenWaits.push_back(secondsBetween(lastReading_, now));
                }
                waitStart_ = now;
            }
            const float top = form_->drawing().blockRect(game.piece().sprites[0]).top;
            if (!stepStart_) stepStart_ = appeared_;
            if (top != lastTop_) {
                ++waits;
                if (lastTop_ != 0 && std::fmod(lastTop_, 500.0f) == 0) {  // a step ended at the last reading
                    fallSteps.push_back(secondsBetween(*stepStart_, lastReading_));
                    stepStart_ = lastReading_;
                }
            }
            lastTop_ = top;
            lastReading_ = now;
            return;
        }
        if (!stopAsked_) {  // the second piece: the first has landed after its last reading
            fallSteps.push_back(secondsBetween(*stepStart_, lastReading_));
            if (game.well().cellColour[core::kEntryColumn][core::kRows] == 0)
                std::fprintf(stderr, "bench_pacing: the first piece did not land on the floor\n");
            landings.push_back(secondsBetween(*appeared_, lastReading_));
            if (waitStart_) waitOvershoots.push_back(secondsBetween(*waitStart_, lastReading_) - core::kSubStepSeconds);
            waitStart_.reset();
            lastTop_ = 0;
            stopAsked_ = true;
        }
    }

    core::Time& real_;
    ui::MainWindow* form_ = nullptr;
    int firstName_ = 0;
    std::optional<Clock::time_point> appeared_;
    std::optional<Clock::time_point> stepStart_;
    std::optional<Clock::time_point> waitStart_;
    Clock::time_point lastReading_;
    float lastTop_ = 0;
    bool stopAsked_ = false;
    bool watchingFirstPiece_ = false;
    bool pumpedSinceReading_ = false;
};

}  // namespace

int main(int argc, char* argv[])
{
    bench::chooseDefaultPlatform();
    QApplication app(argc, argv);
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 6;

    bench::ScratchSettings settings;
    ui::QtTime realPump;
    WatchingPump pump(realPump);
    ui::MainWindow form(pump, settings.iniPath());
    pump.watch(form);
    form.show();
    if (!bench::waitUntilExposed(form)) {
        std::fprintf(stderr, "bench_pacing: the window never showed\n");
        return 1;
    }
    bench::answerMessageBoxes();

    const double cpuBefore = cpuSeconds();
    const Clock::time_point wallBefore = Clock::now();
    for (int g = 0; g < games; ++g) {
        pump.newGame();
        form.startCommand();  // returns when the stopped game has shown its game-over box
    }
    const double cpu = cpuSeconds() - cpuBefore;
    const double wall = secondsBetween(wallBefore, Clock::now());

    const double stepSeconds = core::kSubSteps * core::kSubStepSeconds;
    std::vector<double> ratios;
    for (const double step : pump.fallSteps) ratios.push_back(step / stepSeconds);
    const auto slowest = static_cast<std::size_t>(std::max_element(ratios.begin(), ratios.end()) - ratios.begin());
    const std::size_t stepsPerGame = core::kRows - 3;
    std::printf("platform %s\ngames %d\n", qPrintable(QGuiApplication::platformName()), games);
    bench::printSummary("fall_step_ratio", bench::summarise(ratios));
    std::printf("fall_step_count %zu\nslowest_fall_step_game %zu\nslowest_fall_step %zu\n", ratios.size(),
                slowest / stepsPerGame + 1, slowest % stepsPerGame + 1);
    bench::printSummary("landing", bench::summarise(pump.landings), "s");
    std::printf("landing_count %zu\n", pump.landings.size());
    // Per sub-step of the first piece's fall, in microseconds.
    bench::printSummary("wait_overshoot", bench::summarise(pump.waitOvershoots), "us", 1e6, 1);
    bench::printSummary("move_and_redraw", bench::summarise(pump.betweenWaits), "us", 1e6, 1);
    std::printf("pumps_per_wait %.2f\n", pump.waits ? static_cast<double>(pump.pumps) / pump.waits : 0.0);
    std::printf("cpu_over_wall %.4f\n", cpu / wall);
    form.game().requestEnd();  // so that closing the window opens no pause box

    // Nine steps from the top of the empty well to its floor, one landing per game.
    const auto expectedSteps = static_cast<std::size_t>(games) * stepsPerGame;
    if (ratios.size() != expectedSteps || pump.landings.size() != static_cast<std::size_t>(games)) {
        std::fprintf(stderr, "bench_pacing: expected %zu fall steps and %d landings: the watch lost track\n",
                     expectedSteps, games);
        return 1;
    }
    return 0;
}
