// Stakari: a falling-blocks puzzle game.

#include <QApplication>

#include "settings/settings.hpp"
#include "ui/event_pump.hpp"
#include "ui/form1.hpp"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stakari"));
    ui::QtEventPump pump;
    ui::Form1 window(pump, settings::iniPath());
    QObject::connect(&window, &ui::Form1::programEnded, &app, [] { QCoreApplication::exit(0); });
    window.show();
    return QApplication::exec();
}
