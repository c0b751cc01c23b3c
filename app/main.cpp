// Stakari: a falling-blocks puzzle game.

#include <QApplication>

#include <cstdio>

#include "app/command_line.hpp"
#include "app/display.hpp"
#include "settings/settings.hpp"
#include "ui/main_window.hpp"
#include "ui/qt_time.hpp"
#include "ui/screen_reader_keys.hpp"
#include "ui/session_end.hpp"
#include "ui/wayland_exit.hpp"

int main(int argc, char* argv[])
{
    // --help and --version answer before a display is needed; Qt's own
    // options are known only once QApplication has taken them out, which it
    // does on a platform that needs no display when there is none.
    const QStringList arguments = cli::arguments(argc, argv);
    if (auto exitCode = cli::answerCommandLine(arguments, false)) return *exitCode;
    const bool displayNamed = cli::displayNamed(arguments);
    if (!displayNamed) qputenv("QT_QPA_PLATFORM", cli::kNoDisplayPlatform);
    cli::PlatformStart platformStart;
    ui::Application app(argc, argv);
    platformStart.release();
    if (auto exitCode = cli::answerCommandLine(QCoreApplication::arguments(), true)) return *exitCode;
    if (!displayNamed) {
        std::fputs("stakari: no display: set DISPLAY or WAYLAND_DISPLAY\n", stderr);
        return cli::kNoDisplay;
    }
    QApplication::setApplicationName(QStringLiteral("Stakari"));
    ui::SessionEnd sessionEnd;    // first, so that a signal during start-up is not lost
    ui::WaylandExit waylandExit;  // before the window, so that it ends after it
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.stakari.Stakari"));  // the Wayland app id
    ui::QtTime time;
    ui::MainWindow window(time, settings::iniPath());
    QObject::connect(&window, &ui::MainWindow::programEnded, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&sessionEnd, &ui::SessionEnd::requested, &window, &QWidget::close);
    window.show();
    return QApplication::exec();
}
