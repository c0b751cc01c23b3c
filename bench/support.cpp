/*
 * Sets up the Qt environment a measuring program runs in and turns its samples into printed
 * figures. The platform choice acts through environment variables, which Qt reads as the
 * application starts, whereas the message box filter needs the application object to exist
 * already. Samples pass through summarise() into a Summary, which printSummary() scales only on
 * output.
 */
#include "bench/support.hpp"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <thread>
#include <utility>

namespace bench {

void chooseDefaultPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Static, so the folder outlasts this call and the variable keeps naming an existing path.
        static QTemporaryDir runtimeDir;  // Qt wants it private (0700), which QTemporaryDir is
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    }
}

std::filesystem::path ScratchSettings::iniPath() const
{
    return std::filesystem::path(dir_.path().toStdString()) / "Stakari.ini";
}

bool waitUntilExposed(QWidget& widget, double seconds)
{
    const QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        // Null until the native window has been created, so it is fetched anew on each pass.
        const QWindow* window = widget.window()->windowHandle();
        if (window && window->isExposed()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

namespace {

class BoxAnswerer final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            // Accepting waits for the event loop, after the show event is handled; with the box as
            // context, the call is dropped if the box is destroyed first.
            if (auto* box = qobject_cast<QMessageBox*>(watched)) QTimer::singleShot(0, box, [box] { box->accept(); });
        }
        return false;
    }
};

}  // namespace

void answerMessageBoxes()
{
    static BoxAnswerer answerer;
    qApp->installEventFilter(&answerer);
}

Summary summarise(std::vector<double> values)
{
    if (values.empty()) return {NAN, NAN, NAN, NAN};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(n);
    // Relies on the sort: 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {mean, median, values.front(), values.back()};
}

void printSummary(const std::string& key, const Summary& summary, const std::string& unit, double scale, int decimals)
{
    const std::string suffix = unit.empty() ? "" : "_" + unit;
    for (const auto& [name, value] : {std::pair{"mean", summary.mean}, std::pair{"median", summary.median},
                                      std::pair{"min", summary.min}, std::pair{"max", summary.max}})
        std::printf("%s_%s%s %.*f\n", key.c_str(), name, suffix.c_str(), decimals, value * scale);
}

}  // namespace bench
