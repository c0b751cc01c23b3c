#pragma once
// Pieces shared by the measuring programs: the platform, a private settings
// folder, waiting for the window to be on screen, and answering the game's
// message boxes without a person.

#include <QTemporaryDir>
#include <QWidget>

#include <filesystem>

namespace bench {

// The offscreen platform unless QT_QPA_PLATFORM (or a display) says otherwise;
// call before the QApplication is made.
void chooseDefaultPlatform();

// A settings file in a folder of its own, removed at the end.
class ScratchSettings {
public:
    std::filesystem::path iniPath() const;

private:
    QTemporaryDir dir_;
};

// Pumps events until the widget's window is exposed; false after `seconds`.
bool waitUntilExposed(QWidget& widget, double seconds = 5.0);

// From now on every message box that opens is answered with OK as soon as it shows.
void answerMessageBoxes();

}  // namespace bench
