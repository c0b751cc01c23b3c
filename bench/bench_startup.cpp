// Start-up: from the start of the process to the main window's first expose,
// and the resident memory at that moment, printed as "key value" lines. Builds the window as the game's
// main() does and ends as soon as the window is on screen.
//
// The process start is the kernel's record in /proc/self/stat, in clock ticks
// since boot (10 ms on Linux), truncated: the time printed from it can be up to
// one tick too long, never too short. The time from main()'s entry is printed
// beside it.
//
//   bench_startup                        offscreen platform
//   QT_QPA_PLATFORM=xcb bench_startup    the X server named by DISPLAY

#include <QApplication>
#include <QWindow>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/support.hpp"
#include "settings/settings.hpp"
#include "ui/main_window.hpp"
#include "ui/qt_time.hpp"

namespace {

double bootSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Field 22 of /proc/self/stat: when the process started, in ticks since boot.
double processStartSeconds()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));  // the name may hold blanks
    std::string field;
    for (int i = 3; i <= 22; ++i) fields >> field;
    return std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A line of /proc/self/status such as "VmRSS:", in KiB.
long statusKiB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return -1;
}

// Notes the first expose of the main window, then ends the program.
class FirstExpose final : public QObject {
public:
    FirstExpose(QWidget& window, double mainEntered) : window_(window), mainEntered_(mainEntered) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (done_ || event->type() != QEvent::Expose || watched != window_.windowHandle() ||
            !window_.windowHandle()->isExposed())
            return false;
        done_ = true;
        const double now = bootSeconds();
        std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
        std::printf("from_process_start_s %.4f\n", now - processStartSeconds());
        std::printf("from_main_s %.4f\n", now - mainEntered_);
        std::printf("vmrss_kib %ld\n", statusKiB("VmRSS:"));
        QCoreApplication::exit(0);
        return false;
    }

private:
    QWidget& window_;
    double mainEntered_;
    bool done_ = false;
};

}  // namespace

int main(int argc, char* argv[])
{
    const double mainEntered = bootSeconds();
    bench::chooseDefaultPlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stakari"));
    ui::QtTime pump;
    ui::MainWindow window(pump, settings::iniPath());
    FirstExpose watcher(window, mainEntered);
    app.installEventFilter(&watcher);
    window.show();
    return QApplication::exec();
}
