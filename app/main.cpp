// Stakari: a falling-blocks puzzle game.

#include <QApplication>

#include "app/command_line.hpp"
#include "settings/settings.hpp"
#include "ui/main_window.hpp"
#include "ui/qt_time.hpp"
#include "ui/session_end.hpp"

int main(int argc, char* argv[])
{
    // --help and --version answer before a display is needed; Qt's own
    // options are known only once QApplication has taken them out.
    if (auto exitCode = cli::answerCommandLine(cli::arguments(argc, argv), false)) return *exitCode;
    QApplication app(argc, argv);
    if (auto exitCode = cli::answerCommandLine(QCoreApplication::arguments(), true)) return *exitCode;
    QApplication::setApplicationName(QStringLiteral("Stakari"));
    ui::SessionEnd sessionEnd;  // first, so that a signal during start-up is not lost
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.stakari.Stakari"));  // the Wayland app id
    ui::QtTime time;
    ui::MainWindow window(time, settings::iniPath());
    QObject::connect(&window, &ui::MainWindow::programEnded, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&sessionEnd, &ui::SessionEnd::requested, &window, &QWidget::close);
    window.show();
    return QApplication::exec();
}
