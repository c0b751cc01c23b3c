#pragma once

// The settings file: the player's choices (core/choices.hpp, the one part of
// the rules this layer knows) and the records table.

#include <filesystem>

#include "core/choices.hpp"

namespace settings {

// The settings file: $WinDir/Stakari.ini when WinDir is set (and not empty),
// else Stakari.ini in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
std::filesystem::path iniPath();

// Reads the choices from the "Settings" section; anything missing,
// unreadable or out of range gives its default, so that every choice loaded
// is one the menus have. Writes nothing.
core::Choices loadSettings(const std::filesystem::path& iniPath);

// Writes the three settings and the fifty records entries, keeping every
// other line of the file, in one atomic save; missing folders on the way are
// made. A file that cannot be read is not replaced. A failure leaves the old
// file whole, is reported in one line on standard error, and returns false.
bool saveSettings(const std::filesystem::path& iniPath, const core::Choices& choices);

}  // namespace settings
