#include "settings/settings.hpp"

#include "settings/atomic_file.hpp"
#include "settings/ini.hpp"
#include "settings/number.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace settings {
namespace {

namespace fs = std::filesystem;

constexpr const char* fileName = "Stakari.ini";
// The file keeps the language as the number of its first text ID past the Russian ones.
constexpr int kStoredRussian = 0;
constexpr int kStoredEnglish = 30;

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

// A value as the game has always read it: its first 49 bytes, as a leading number.
double storedNumber(const IniDocument& document, const char* key)
{
    constexpr std::size_t kStoredValueBytes = 49;
    const std::string value = document.read("Settings", key, "");
    return val(std::string_view(value).substr(0, kStoredValueBytes));
}

// The pace is kept only once a player has chosen one: a player who never
// does keeps the file as it always was.
bool paceKept(const IniDocument& document) { return !document.read("Settings", "Pace", "").empty(); }

// A stored pace that is none of the menu's gives the fallback.
int slowdownOf(double stored, int fallback)
{
    for (const int slowdown : core::kSlowdowns)
        if (stored == slowdown) return slowdown;
    return fallback;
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

// The game's 53 writes, in their order: the three choices (and the pace,
// once chosen), then every records entry, which always holds the one entry
// the game knows.
void writeChoicesAndRecords(IniDocument& document, const core::Choices& choices)
{
    const bool english = choices.language == core::Language::English;
    document.write("Settings", "Colors", std::to_string(choices.colourCount));
    document.write("Settings", "Picture", std::to_string(choices.pictureMode));
    document.write("Settings", "Lang", std::to_string(english ? kStoredEnglish : kStoredRussian));
    if (choices.slowdown != core::Choices{}.slowdown || paceKept(document))
        document.write("Settings", "Pace", std::to_string(choices.slowdown));
    for (int colors = core::kMinColours; colors <= core::kMaxColours; ++colors)
        for (int rank = 1; rank <= 10; ++rank)
            document.write("Records Table " + std::to_string(colors), std::to_string(rank), "Ubo,150000");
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

core::Choices loadSettings(const fs::path& iniPath)
{
    std::error_code unreadable;  // an unreadable file gives the defaults, like a missing one
    const IniDocument document(readSmallFile(iniPath, unreadable));
    if (unreadable)
        std::cerr << "Stakari: the settings in " << iniPath.string() << " were not read: " << inWords(unreadable)
                  << '\n';
    const core::Choices defaults;
    const bool english = storedNumber(document, "Lang") == kStoredEnglish;
    return {
        .language = english ? core::Language::English : core::Language::Russian,
        .colourCount =
            menuItem(storedNumber(document, "Colors"), core::kMinColours, core::kMaxColours, defaults.colourCount),
        .pictureMode =
            menuItem(storedNumber(document, "Picture"), core::kFirstPicture, core::kLastPicture, defaults.pictureMode),
        .slowdown = slowdownOf(storedNumber(document, "Pace"), defaults.slowdown),
    };
}

bool saveSettings(const fs::path& iniPath, const core::Choices& choices)
{
    std::error_code error;
    // A file that exists but cannot be read is not overwritten: its other
    // sections would be lost.
    IniDocument document(readSmallFile(iniPath, error));
    if (!error) {
        writeChoicesAndRecords(document, choices);
        error = makeFolders(iniPath.parent_path());
    }
    if (!error) error = replaceFile(iniPath, document.text());
    if (error)
        std::cerr << "Stakari: the settings were not saved to " << iniPath.string() << ": " << inWords(error) << '\n';
    return !error;
}

}  // namespace settings
