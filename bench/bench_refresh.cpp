// refreshField: the playfield's synchronous repaint, as every sub-step of a
// fall calls it. A redraw paints only what changed, so the worst case moves
// every sprite before each redraw (a well collapsing as a whole); a fall step
// in a full well moves the three sprites of the falling piece.
//
// Prints "key value" lines: each run's real time per redraw in milliseconds,
// keyed by the run's name ("BM_RefreshField/sprites:72/pict:2_median_ms").
// Exits 1 when a run failed.
//
//   bench_refresh                        offscreen platform
//   QT_QPA_PLATFORM=xcb bench_refresh    the X server named by DISPLAY

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support.hpp"
#include "core/well.hpp"
#include "ui/main_window.hpp"
#include "ui/pictures.hpp"
#include "ui/playfield.hpp"
#include "ui/qt_time.hpp"

namespace {

struct Window {
    bench::ScratchSettings settings;
    ui::QtTime pump;
    ui::MainWindow form{pump, settings.iniPath()};
};

Window* window = nullptr;

// Counts the playfield's paint events, to prove that a repaint paints.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// `count` sprites, row by row from the bottom of the well, in every colour;
// returns them in that order.
std::vector<core::SpriteRef> fillWell(ui::MainWindow& form, int count, int pictureMode)
{
    form.drawing().clearBlocks();
    form.apply({form.choices().language, form.choices().colourCount, pictureMode});
    std::vector<core::SpriteRef> sprites;
    for (int i = 0; i < count; ++i) {
        const int column = 1 + i % core::kColumns;
        const int row = core::kRows - i / core::kColumns;
        const auto code = static_cast<core::ColourCode>(core::kFirstCode + i % 7);
        sprites.push_back(
            form.drawing().addBlock("lbl" + std::to_string(i + 1), core::cellLeft(column), core::cellTop(row), code));
    }
    return sprites;
}

std::vector<core::SpriteRef> setUp(benchmark::State& state)
{
    state.SetLabel(state.range(1) == core::kPictureNone ? "None mode (borders)" : "Colours mode (symbols)");
    return fillWell(window->form, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// Redraws after moving `moving` (the last ones made) by a sub-step, up and
// down by turns, so that every redraw has that much to paint.
void redrawAfterMoving(benchmark::State& state, const std::vector<core::SpriteRef>& moving)
{
    ui::MainWindow& form = window->form;
    PaintCounter counter;
    form.playfield().installEventFilter(&counter);
    float step = 50;
    for (auto _ : state) {
        for (const core::SpriteRef sprite : moving) {
            core::Rect rect = form.drawing().blockRect(sprite);
            rect.top += step;
            form.drawing().setBlockRect(sprite, rect);
        }
        step = -step;
        form.drawing().refreshField();
    }
    form.playfield().removeEventFilter(&counter);
    if (counter.paints != static_cast<int>(state.iterations()))
        state.SkipWithError("a redraw painted nothing: the window is not on screen");
}

void BM_RefreshField(benchmark::State& state) { redrawAfterMoving(state, setUp(state)); }

void BM_RefreshFallStep(benchmark::State& state)
{
    const std::vector<core::SpriteRef> sprites = setUp(state);
    redrawAfterMoving(state, {sprites.end() - 3, sprites.end()});
}

// The playfield's own drawing into an image, without the platform's backing
// store and flush: what the paint code costs by itself.
void BM_PaintIntoImage(benchmark::State& state)
{
    setUp(state);
    ui::Playfield& field = window->form.playfield();
    QImage image(field.size() * field.devicePixelRatio(), QImage::Format_RGB32);
    image.setDevicePixelRatio(field.devicePixelRatio());
    for (auto _ : state) {
        QPainter painter(&image);
        field.render(&painter);
    }
}

void modes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"sprites", "pict"})->Unit(benchmark::kMicrosecond);
    for (const int sprites : {3, 72})
        for (const int mode : {core::kPictureColours, core::kPictureNone}) b->Args({sprites, mode});
}

BENCHMARK(BM_RefreshField)->Apply(modes);
BENCHMARK(BM_RefreshFallStep)
    ->ArgNames({"sprites", "pict"})
    ->Unit(benchmark::kMicrosecond)
    ->Args({72, core::kPictureColours});
BENCHMARK(BM_PaintIntoImage)->Apply(modes);

// Prints each run as "NAME_ms TIME", a percentage aggregate (the coefficient
// of variation) as "NAME_percent VALUE", a failed run as "NAME_error MESSAGE".
class KeyValueReporter final : public benchmark::BenchmarkReporter {
public:
    bool failed = false;

    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            if (run.error_occurred) {
                failed = true;
                std::printf("%s_error %s\n", name.c_str(), run.error_message.c_str());
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_unit == benchmark::kPercentage) {
                std::printf("%s_percent %.2f\n", name.c_str(), run.real_accumulated_time * 100);
            } else {
                const double ms = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
                std::printf("%s_ms %.4f\n", name.c_str(), ms);
            }
        }
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    bench::chooseDefaultPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Window shown;
    window = &shown;
    shown.form.show();
    if (!bench::waitUntilExposed(shown.form)) {
        std::fprintf(stderr, "bench_refresh: the window never showed\n");
        return 1;
    }
    std::printf("platform %s\ndevice_pixel_ratio %.2f\n", qPrintable(QGuiApplication::platformName()),
                shown.form.devicePixelRatioF());
    KeyValueReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    shown.form.game().requestEnd();  // so that closing the window opens no pause box
    return reporter.failed ? 1 : 0;
}
