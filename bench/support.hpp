#pragma once
// Pieces shared by the measuring programs: the platform, a private settings
// folder, waiting for the window to be on screen, answering the game's
// message boxes without a person, and the "key value" lines they print
// (bench/run.sh reads them and holds the limits).

#include <QTemporaryDir>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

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

// The mean, median, least and greatest of some measurements (NaN when there are none).
struct Summary {
    double mean, median, min, max;
};
Summary summarise(std::vector<double> values);

// Prints "KEY_mean VALUE", then _median, _min and _max, each key followed by
// "_UNIT" when a unit is given, each value times `scale`.
void printSummary(const std::string& key, const Summary& summary, const std::string& unit = {}, double scale = 1,
                  int decimals = 4);

}  // namespace bench
