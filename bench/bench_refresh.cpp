// RefreshField: the playfield's synchronous repaint, as every sub-step of a
// fall calls it, with the falling piece alone and with a full well.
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

#include "bench/support.hpp"
#include "core/well.hpp"
#include "ui/event_pump.hpp"
#include "ui/form1.hpp"
#include "ui/pictures.hpp"
#include "ui/playfield.hpp"

namespace {

struct Window {
    bench::ScratchSettings settings;
    ui::QtEventPump pump;
    ui::Form1 form{pump, settings.iniPath()};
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

// `count` sprites, row by row from the bottom of the well, in every colour.
void fillWell(ui::Form1& form, int count, int pictMode)
{
    form.ClearBlocks();
    form.pictureCommand(pictMode);
    for (int i = 0; i < count; ++i) {
        const int column = 1 + i % core::kColumns;
        const int row = core::kRows - i / core::kColumns;
        const auto code = static_cast<core::ColorCode>(core::kFirstCode + i % 7);
        form.AddBlock("lbl" + std::to_string(i + 1), core::cellLeft(column), core::cellTop(row), code);
    }
}

void setUp(benchmark::State& state)
{
    fillWell(window->form, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    state.SetLabel(state.range(1) == ui::kPictNone ? "None mode (borders)" : "Colours mode (symbols)");
}

void BM_RefreshField(benchmark::State& state)
{
    setUp(state);
    PaintCounter counter;
    window->form.Picture1->installEventFilter(&counter);
    window->form.RefreshField();
    window->form.Picture1->removeEventFilter(&counter);
    if (counter.paints != 1) {
        state.SkipWithError("RefreshField painted nothing: the window is not on screen");
        return;
    }
    for (auto _ : state) window->form.RefreshField();
}

// The playfield's own drawing into an image, without the platform's backing
// store and flush: what the paint code costs by itself.
void BM_PaintIntoImage(benchmark::State& state)
{
    setUp(state);
    ui::Playfield& field = *window->form.Picture1;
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
        for (const int mode : {ui::kPictColors, ui::kPictNone}) b->Args({sprites, mode});
}

BENCHMARK(BM_RefreshField)->Apply(modes);
BENCHMARK(BM_PaintIntoImage)->Apply(modes);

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
    std::printf("platform: %s, device pixel ratio %.2f\n", qPrintable(QGuiApplication::platformName()),
                shown.form.devicePixelRatioF());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shown.form.game().RequestEnd();  // so that closing the window opens no pause box
    return 0;
}
