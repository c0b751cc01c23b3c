#pragma once

#include <filesystem>

namespace settings {

// The player's three choices, always items the menus have: colourCount 3..7,
// pictureMode 1..10, languageOffset 0 (Russian) or 30 (English).
struct Choices {
    int languageOffset = 0;
    int colourCount = 5;
    int pictureMode = 2;

    bool operator==(const Choices&) const = default;
};

// The settings file: $WinDir/Stakari.ini when WinDir is set (and not empty),
// else Stakari.ini in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
std::filesystem::path iniPath();

// Reads the three choices from the "Settings" section; anything missing,
// unreadable or out of range gives its default. Writes nothing.
Choices loadSettings(const std::filesystem::path& iniPath);

// Writes the three settings and the fifty records entries, keeping every
// other line of the file, in one atomic save; missing folders on the way are
// made. A file that cannot be read is not replaced. A failure leaves the old
// file whole, is reported in one line on standard error, and returns false.
bool saveSettings(const std::filesystem::path& iniPath, int languageOffset, int colourCount, int pictureMode);

}  // namespace settings
