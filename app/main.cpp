// Stakari: a falling-blocks puzzle game.

#include <QApplication>

#include "settings/settings.hpp"
#include "ui/event_pump.hpp"
#include "ui/form1.hpp"
#include "ui/session_end.hpp"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stakari"));
    ui::SessionEnd sessionEnd;  // first, so that a signal during start-up is not lost
    ui::QtEventPump pump;
    ui::Form1 window(pump, settings::iniPath());
    QObject::connect(&window, &ui::Form1::programEnded, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&sessionEnd, &ui::SessionEnd::requested, &window, &QWidget::close);
    window.show();
    return QApplication::exec();
}
