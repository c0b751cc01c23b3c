#pragma once

#include <filesystem>

namespace settings {

// The player's three choices, always items the menus have: colCount 3..7,
// pictMode 1..10, lngOfs 0 (Russian) or 30 (English).
struct Choices {
    int lngOfs = 0;
    int colCount = 5;
    int pictMode = 2;

    bool operator==(const Choices&) const = default;
};

// The settings file: $WinDir/Stakari.ini when WinDir is set (and not empty),
// else Stakari.ini in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
std::filesystem::path iniPath();

// Reads the three choices from the "Settings" section; anything missing,
// unreadable or out of range gives its default. Writes nothing.
Choices LoadSettings(const std::filesystem::path& iniPath);

// Writes the three settings and the fifty records entries, keeping every
// other line of the file, in one atomic save; missing folders on the way are
// made. A file that cannot be read is not replaced. A failure leaves the old
// file whole, is reported in one line on standard error, and returns false.
bool SaveSettings(const std::filesystem::path& iniPath, int lng1, int col1, int pict1);

}  // namespace settings
