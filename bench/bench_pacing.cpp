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
// Prints the fall steps as a ratio to 0.5 s and the landing times; and, to
// tell where the time goes, per sub-step how long its wait ran past 0.05 s
// and how long the move and redraw between two waits took (a wait starts
// with a reading that follows another with no pump between them), the pumps
// per wait (two when the pump blocks: more means it spins) and the process
// CPU time over wall time while the games ran. Exits 0 when every step and
// landing is within its limits, 3 when one is not, 1 when the watch failed.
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
#include <numeric>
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

struct Summary {
    double mean, median, min, max;
};

Summary summarise(std::vector<double> values)
{
    if (values.empty()) return {NAN, NAN, NAN, NAN};
    std::sort(values.begin(), values.end());
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {mean, median, values.front(), values.back()};
}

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
    const Summary step = summarise(ratios);
    const Summary landing = summarise(pump.landings);
    std::printf("platform %s, %d games\n", qPrintable(QGuiApplication::platformName()), games);
    std::printf("fall step / 0.5 s: mean %.4f  min %.4f  max %.4f  median %.4f  (%zu steps)\n", step.mean, step.min,
                step.max, step.median, ratios.size());
    std::printf(
        "landing after appearance, empty well: mean %.4f s  min %.4f s  max %.4f s  median %.4f s  (%zu pieces)\n",
        landing.mean, landing.min, landing.max, landing.median, pump.landings.size());
    const Summary over = summarise(pump.waitOvershoots);
    const Summary between = summarise(pump.betweenWaits);
    std::printf(
        "per sub-step: wait past 0.05 s: median %.1f us  mean %.1f us  max %.1f us;"
        "  move and redraw: median %.1f us  mean %.1f us  max %.1f us\n",
        over.median * 1e6, over.mean * 1e6, over.max * 1e6, between.median * 1e6, between.mean * 1e6,
        between.max * 1e6);
    std::printf("pumps per wait: %.2f\n", pump.waits ? static_cast<double>(pump.pumps) / pump.waits : 0.0);
    std::printf("cpu/wall while playing: %.4f\n", cpu / wall);
    const auto outside = [](const std::vector<double>& values, double lo, double hi) {
        return std::count_if(values.begin(), values.end(), [&](double v) { return v < lo || v > hi; });
    };
    std::printf("outside the limits: %td of %zu fall steps (1.00-1.01), %td of %zu landings (4.5-4.55 s)\n",
                outside(ratios, 1.0, 1.01), ratios.size(), outside(pump.landings, 4.5, 4.55), pump.landings.size());
    // Where the slow steps fell, to tell a stall of the machine from a regression.
    const std::size_t stepsPerGame = core::kRows - 3;
    for (std::size_t i = 0; i < ratios.size(); ++i)
        if (ratios[i] < 1.0 || ratios[i] > 1.01)
            std::printf("  outside: game %zu, fall step %zu: %.4f\n", i / stepsPerGame + 1, i % stepsPerGame + 1,
                        ratios[i]);
    form.game().requestEnd();  // so that closing the window opens no pause box

    // Nine steps from the top of the empty well to its floor, one landing per game.
    const auto expectedSteps = static_cast<std::size_t>(games) * (core::kRows - 3);
    if (ratios.size() != expectedSteps || pump.landings.size() != static_cast<std::size_t>(games)) {
        std::fprintf(stderr, "bench_pacing: expected %zu fall steps and %d landings: the watch lost track\n",
                     expectedSteps, games);
        return 1;
    }
    const bool paced = step.min >= 1.0 && step.max <= 1.01 && landing.min >= 4.5 && landing.max <= 4.55;
    return paced ? 0 : 3;
}
