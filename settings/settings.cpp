#include "settings/settings.hpp"

#include "settings/number.hpp"
#include "settings/profile.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

namespace settings {
namespace {

namespace fs = std::filesystem;

constexpr const char* fileName = "Stakari.ini";

const char* environment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

fs::path homeFolder()
{
    if (const char* home = environment("HOME")) return home;
    const passwd* user = ::getpwuid(::getuid());
    return user ? user->pw_dir : "";
}

// A value as the stored-settings buffer holds it: at most 49 bytes, read as
// a leading number.
double storedNumber(const Profile& profile, const char* key)
{
    std::array<char, 50> buffer;
    buffer.fill(' ');
    profile.read("Settings", key, "", buffer);
    return val(buffer.data());
}

// Half to even, whatever the floating-point rounding mode is.
double roundHalfEven(double x)
{
    const double down = std::floor(x);
    const double fraction = x - down;
    if (fraction != 0.5) return std::round(x);
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

// The stored number x as a menu item numbered lo+1 .. hi-1. A hand-edited
// fraction that passes the range test is rounded half to even; when that
// names no item the fallback is taken, as the window's fallback command
// would, so that the number kept and the check mark shown always agree.
int item(double x, int lo, int hi, int fallback)
{
    if (!(x > lo && x < hi)) return fallback;
    const double rounded = roundHalfEven(x);
    return rounded > lo && rounded < hi ? static_cast<int>(rounded) : fallback;
}

// Missing folders are made private (0700), as the XDG rules ask of the
// configuration folder.
std::error_code makeFolders(const fs::path& folder)
{
    std::error_code error;
    if (folder.empty() || fs::is_directory(folder, error)) return {};
    if ((error = makeFolders(folder.parent_path()))) return error;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {errno, std::generic_category()};
    return {};
}

// The game's 53 writes, in their order: the three choices, then every
// records entry, which always holds the one entry the game knows.
void writeChoicesAndRecords(Profile& profile, int lng1, int col1, int pict1)
{
    profile.write("Settings", "Colors", std::to_string(col1));
    profile.write("Settings", "Picture", std::to_string(pict1));
    profile.write("Settings", "Lang", std::to_string(lng1));
    for (int colors = 3; colors <= 7; ++colors)
        for (int rank = 1; rank <= 10; ++rank)
            profile.write("Records Table " + std::to_string(colors), std::to_string(rank), "Ubo,150000");
}

// Why a file was not read or saved, in a player's words.
std::string inWords(const std::error_code& error)
{
    if (error == std::errc::no_space_on_device || error == std::error_code(EDQUOT, std::generic_category()))
        return "disk full";
    if (error == std::errc::read_only_file_system) return "read-only";
    auto words = error.message();
    if (!words.empty() && words[0] >= 'A' && words[0] <= 'Z')
        words[0] = static_cast<char>(words[0] - 'A' + 'a');  // "Permission denied" inside a sentence
    return words;
}

}  // namespace

fs::path iniPath()
{
    if (const char* windows = environment("WinDir")) return fs::path(windows) / fileName;
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    if (const char* config = environment("XDG_CONFIG_HOME"); config && fs::path(config).is_absolute())
        return fs::path(config) / fileName;
    return homeFolder() / ".config" / fileName;
}

Choices loadSettings(const fs::path& iniPath)
{
    std::error_code unreadable;  // an unreadable file gives the defaults, like a missing one
    const auto profile = Profile::load(iniPath, unreadable);
    if (unreadable)
        std::cerr << "Stakari: the settings in " << iniPath.string() << " were not read: " << inWords(unreadable)
                  << '\n';
    const double lang = storedNumber(profile, "Lang");
    return {
        .languageOffset = lang == 30 ? 30 : 0,
        .colourCount = item(storedNumber(profile, "Colors"), 2, 8, 5),
        .pictureMode = item(storedNumber(profile, "Picture"), 0, 11, 2),
    };
}

bool saveSettings(const fs::path& iniPath, int lng1, int col1, int pict1)
{
    std::error_code error;
    // A file that exists but cannot be read is not overwritten: its other
    // sections would be lost.
    auto profile = Profile::load(iniPath, error);
    if (!error) {
        writeChoicesAndRecords(profile, lng1, col1, pict1);
        error = makeFolders(iniPath.parent_path());
    }
    if (!error) error = profile.save(iniPath);
    if (error)
        std::cerr << "Stakari: the settings were not saved to " << iniPath.string() << ": " << inWords(error) << '\n';
    return !error;
}

}  // namespace settings
