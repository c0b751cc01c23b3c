// Fuzzes the settings file through the file system: each input lays out a
// private folder (a settings file with the input's text, or a link, a chain
// of links, a folder, a FIFO, a loop, a file where a folder should be, ...,
// read-only or not, padded to the size limit or past it, beside temporaries
// that dead and live savers left) and then starts and ends a game on it:
// loadSettings, saveSettings, and the file read and replaced whole. Whatever
// lies there, the choices loaded are the menus' own, a refusal is one line
// that names the file and changes nothing, and a save loads back as saved.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/atomic_file.hpp"
#include "settings/ini.hpp"
#include "settings/settings.hpp"

namespace {

namespace fs = std::filesystem;

void require(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// The folder every input is laid out in, under TMPDIR (fuzz/run.sh points
// it at a folder in memory, so that the saves' flushes cost nothing, and
// removes it afterwards: libFuzzer ends a timed run without exit handlers).
const fs::path& privateFolder()
{
    static const fs::path folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/stakari-fuzz-file.XXXXXX";
        require(::mkdtemp(pattern.data()) != nullptr, "a private folder can be made");
        std::atexit([] { fs::remove_all(privateFolder()); });
        return fs::path(pattern);
    }();
    return folder;
}

// A process that has ended, whose temporaries are leftovers.
pid_t deadProcess()
{
    static const pid_t dead = [] {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }();
    return dead;
}

void writeFile(const fs::path& file, std::string_view bytes)
{
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What lies in the settings file's place, all relative to its folder. The
// text goes to `text`, when there is one.
struct Shape {
    const char* place;  // the path the game is given
    const char* text;   // where the input's text is written, or nullptr
    void (*extra)(const fs::path& folder);
};

void link(const char* to, const fs::path& at) { fs::create_symlink(to, at); }

const Shape kShapes[] = {
    {"Stakari.ini", "Stakari.ini", nullptr},
    {"Stakari.ini", nullptr, nullptr},  // no file yet
    {"Stakari.ini", "real/b.ini", [](const fs::path& f) { link("real/b.ini", f / "Stakari.ini"); }},
    {"Stakari.ini", "real/b.ini",
     [](const fs::path& f) {
         link("dots/a.ini", f / "Stakari.ini");
         link("../real/b.ini", f / "dots/a.ini");
     }},
    {"Stakari.ini", nullptr, [](const fs::path& f) { link("real/new.ini", f / "Stakari.ini"); }},
    {"Stakari.ini", "real/b.ini", [](const fs::path& f) { fs::create_symlink(f / "real/b.ini", f / "Stakari.ini"); }},
    {"Stakari.ini", nullptr, [](const fs::path& f) { link("gone/Stakari.ini", f / "Stakari.ini"); }},
    {"Stakari.ini", nullptr, [](const fs::path& f) { link("Stakari.ini", f / "Stakari.ini"); }},  // a loop
    {"Stakari.ini", "plain", [](const fs::path& f) { link("plain/x.ini", f / "Stakari.ini"); }},
    {"Stakari.ini", "Stakari.ini/inside", nullptr},  // a folder in the file's place
    {"Stakari.ini", nullptr, [](const fs::path& f) { ::mkfifo((f / "Stakari.ini").c_str(), 0600); }},
    {"plain/Stakari.ini", "plain", nullptr},    // a file where the folder should be
    {"plain/a/Stakari.ini", "plain", nullptr},  // ... and deeper
    {"new/deeper/Stakari.ini", nullptr, nullptr},
    {"Stakari.ini", nullptr, [](const fs::path& f) { link("new.ini", f / "Stakari.ini"); }},
};

// The first four bytes of an input: what lies there, how, and what is saved.
struct Layout {
    const Shape& shape;
    bool readOnlyFile;
    bool leftovers;
    int padding;     // 0 none, 1 to the limit, 2 one byte past it, 3 a 1 GB hole
    int pathRule;    // how the game finds the file: 0 given, 1 WinDir, 2 XDG_CONFIG_HOME, 3 HOME
    int folderMode;  // 0 as made, 1 read-only, 2 unlistable
    core::Choices choices;
    bool relative;          // the path given relative to the working folder
    bool temporariesTaken;  // every temporary name this process would use is taken
};
constexpr std::size_t kLayoutBytes = 4;

Layout layoutOf(const std::uint8_t* data)
{
    return {
        .shape = kShapes[data[0] % std::size(kShapes)],
        .readOnlyFile = (data[1] & 1) != 0,
        .leftovers = (data[1] & 2) != 0,
        .padding = (data[1] >> 2) & 3,
        .pathRule = (data[1] >> 4) & 3,
        .folderMode = (data[1] >> 6) % 3,
        .choices = {(data[2] & 1) != 0 ? core::Language::English : core::Language::Russian,
                    core::kMinColours + (data[2] >> 1) % (core::kMaxColours - core::kMinColours + 1),
                    core::kFirstPicture + (data[2] >> 4) % (core::kLastPicture - core::kFirstPicture + 1)},
        .relative = (data[3] & 1) != 0,
        .temporariesTaken = (data[3] & 2) != 0,
    };
}

// The input's text, padded with its own bytes (or line ends) to the size asked.
std::string padded(std::string text, int padding)
{
    if (padding == 0 || padding == 3) return text;
    const auto size = settings::kMaxFileBytes + (padding == 2 ? 1 : 0);
    if (text.empty()) text = "\n";
    std::string out;
    while (out.size() < size) out += text;
    out.resize(size);
    return out;
}

// Sets the environment so that the game finds its file by the rule given,
// and gives the path it finds: in `folder`, which is $HOME/.config.
fs::path placeFor(const fs::path& folder, const Shape& shape, int rule)
{
    const fs::path place = folder / shape.place;
    ::unsetenv("WinDir");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", folder.parent_path().c_str(), 1);
    if (rule == 0 || (rule == 3 && place.parent_path() != folder)) return place;
    if (rule == 1) ::setenv("WinDir", place.parent_path().c_str(), 1);
    if (rule == 2) ::setenv("XDG_CONFIG_HOME", place.parent_path().c_str(), 1);
    if (rule == 3) {  // both ignored: empty, and not absolute
        ::setenv("WinDir", "", 1);
        ::setenv("XDG_CONFIG_HOME", "relative", 1);
    }
    require(settings::iniPath() == place, "the file is where WinDir, XDG_CONFIG_HOME or HOME says");
    return place;
}

// Everything in the folder: each name with its kind and bytes or link.
std::map<std::string, std::string> snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> all;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const auto& entry = *it;
        std::string what;
        if (entry.is_symlink())
            what = "link " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file()) {
            std::error_code unread;
            what = "file " + std::to_string(fs::file_size(entry.path())) + " " +
                   std::to_string(static_cast<int>(fs::status(entry.path()).permissions()));
            if (fs::file_size(entry.path()) <= settings::kMaxFileBytes + 1)
                what += " " + settings::readSmallFile(entry.path(), unread);
        } else
            what = "other " + std::to_string(static_cast<int>(entry.status().type()));
        all[entry.path().lexically_relative(folder).string()] = what;
    }
    return all;
}

// Runs `step` with standard error caught, and gives what it said.
template <typename Step>
std::string said(Step step)
{
    std::ostringstream caught;
    auto* const old = std::cerr.rdbuf(caught.rdbuf());
    step();
    std::cerr.rdbuf(old);
    return caught.str();
}

bool oneLineNaming(const std::string& report, const fs::path& place)
{
    return report.find('\n') == report.size() - 1 && report.find(place.string()) != std::string::npos;
}

bool inRange(const core::Choices& c)
{
    return core::isColourCount(c.colourCount) && core::isPictureMode(c.pictureMode);
}

// With HOME and the rest unset, the file is in the user's own configuration
// folder, found through the password database.
void checkPathWithoutHome()
{
    const std::optional<std::string> home = std::getenv("HOME") ? std::optional(std::getenv("HOME")) : std::nullopt;
    ::unsetenv("WinDir");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    const auto path = settings::iniPath();
    require(path.filename() == "Stakari.ini" && path.parent_path().filename() == ".config",
            "without HOME the file is in the user's .config");
    if (home) ::setenv("HOME", home->c_str(), 1);
}

// The temporaries of a save of `name`: ".NAME.PID.N.tmp".
std::string temporary(const std::string& name, pid_t owner, const std::string& attempt)
{
    return "." + name + "." + std::to_string(owner) + "." + attempt + ".tmp";
}

// What a save of `name` must leave in its folder: a live process's
// temporaries (init's, this one's), names not quite of their form, and those
// of a dead process that are no files.
std::vector<std::string> keptTemporaries(const std::string& name)
{
    const auto dead = deadProcess();
    const auto stem = "." + name + ".";
    return {temporary(name, 1, "0"),
            temporary(name, ::getpid(), "7"),
            temporary(name, dead, "x"),
            temporary(name, dead, ""),
            stem + std::to_string(dead) + ".tmp",
            stem + "1234567890.0.tmp",
            stem + "-1.0.tmp",
            temporary(name, dead, "0") + "~",
            temporary(name, dead, "0").substr(1),
            temporary("Other.ini", dead, "0"),
            temporary(name, dead, "1"),
            temporary(name, dead, "2")};
}

// Where the temporaries are laid: beside the file, and beside the files its links point to.
const std::pair<const char*, const char*> kTemporaryPlaces[] = {
    {"", "Stakari.ini"}, {"", "new.ini"}, {"real", "b.ini"}, {"real", "new.ini"}};

// A dead saver's leftover, and the kept ones: regular files but the last
// two, a folder and a link.
void layTemporaries(const fs::path& beside, const std::string& name)
{
    writeFile(beside / temporary(name, deadProcess(), "0"), "half");
    const auto kept = keptTemporaries(name);
    for (std::size_t i = 0; i + 2 < kept.size(); ++i) writeFile(beside / kept[i], "kept");
    fs::create_directory(beside / kept[kept.size() - 2]);
    fs::create_symlink(name, beside / kept.back());
}

// Every name this process's save of `name` could take.
void takeTemporaryNames(const fs::path& beside, const std::string& name)
{
    for (int attempt = 0; attempt < 100; ++attempt)
        writeFile(beside / temporary(name, ::getpid(), std::to_string(attempt)), "taken");
}

void lay(const fs::path& folder, const Layout& layout, std::string_view text)
{
    fs::create_directories(folder / "dots");
    fs::create_directories(folder / "real");
    if (layout.shape.text) {
        const fs::path file = folder / layout.shape.text;
        fs::create_directories(file.parent_path());
        writeFile(file, padded(std::string(text), layout.padding));
        if (layout.padding == 3) fs::resize_file(file, std::uintmax_t{1} << 30);
        if (layout.readOnlyFile) fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    }
    if (layout.shape.extra) layout.shape.extra(folder);
    for (const auto& [beside, name] : kTemporaryPlaces) {
        if (layout.leftovers) layTemporaries(folder / beside, name);
        if (layout.temporariesTaken) takeTemporaryNames(folder / beside, name);
    }
}

// The file layer on its own, on whatever the game left: a refusal changes
// nothing and comes from the system or is one of the layer's own; a
// replaced file reads back as written.
void checkFileLayer(const fs::path& folder, const fs::path& place, std::string_view text)
{
    std::error_code error;
    static_cast<void>(settings::readSmallFile(place, error));
    const auto ours = [](const std::error_code& e) {
        return e.category() == std::generic_category() || std::string_view(e.category().name()) == "settings file";
    };
    require(!error || ours(error), "a read fails with the system's error or the layer's own");
    const auto before = snapshot(folder);
    error = settings::replaceFile(place, text);
    if (error) {
        require(ours(error) && !error.message().empty(), "a replace fails with the system's error or the layer's own");
        require(snapshot(folder) == before, "a refused replace changes nothing");
        return;
    }
    require(settings::readSmallFile(place, error) == text && !error, "a replaced file reads back as written");
}

// The modes a folder of the layout is left in.
void setFolderMode(const fs::path& folder, int mode)
{
    using fs::perms;
    if (mode == 1) fs::permissions(folder, perms::owner_read | perms::owner_exec);
    if (mode == 2) fs::permissions(folder, perms::owner_write | perms::owner_exec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kLayoutBytes) return 0;
    const Layout layout = layoutOf(data);
    const std::string_view text(reinterpret_cast<const char*>(data + kLayoutBytes), size - kLayoutBytes);
    const fs::path folder = privateFolder() / "home" / ".config";
    const std::optional<std::string> home = std::getenv("HOME") ? std::optional(std::getenv("HOME")) : std::nullopt;

    lay(folder, layout, text);
    fs::path place = placeFor(folder, layout.shape, layout.pathRule);
    static const fs::path startFolder = fs::current_path();  // where libFuzzer reads its corpus
    if (layout.relative) {
        fs::current_path(folder);
        place = layout.shape.place;
    }
    setFolderMode(folder, layout.folderMode);

    core::Choices loaded;
    const auto loadReport = said([&] { loaded = settings::loadSettings(place); });
    require(inRange(loaded), "the choices loaded are the menus' own");
    require(loadReport.empty() || oneLineNaming(loadReport, place), "a file not read is named on one line");

    const auto before = snapshot(folder);
    bool saved = false;
    const auto saveReport = said([&] { saved = settings::saveSettings(place, layout.choices); });
    if (saved) {
        require(saveReport.empty(), "a save says nothing");
        std::error_code error;
        const std::string bytes = settings::readSmallFile(place, error);
        // A file padded to the limit has outgrown it with the game's keys.
        if (!error) {
            require(settings::loadSettings(place) == layout.choices, "the choices saved load back");
            require(!settings::replaceFile(place, bytes), "a file just saved can be replaced");
            require(settings::readSmallFile(place, error) == bytes, "replacing a file by its bytes changes nothing");
        }
        const auto target = fs::canonical(place);
        const auto beside = target.parent_path();
        const auto name = target.filename().string();
        // A folder that cannot be listed keeps them: the clean-up cannot find them.
        const bool listable = layout.folderMode != 2 || ::access(folder.c_str(), R_OK) == 0;
        require(!listable || !fs::exists(beside / temporary(name, deadProcess(), "0")),
                "a save removes the temporaries dead savers left");
        const bool laidThere = beside == fs::canonical(folder) || beside == fs::canonical(folder / "real");
        if (layout.leftovers && laidThere)
            for (const auto& kept : keptTemporaries(name))
                require(fs::symlink_status(beside / kept).type() != fs::file_type::not_found,
                        "a save leaves every other temporary");
    } else {
        require(oneLineNaming(saveReport, place), "a refused save is named on one line");
        require(snapshot(folder) == before, "a refused save changes nothing");
    }
    if (layout.readOnlyFile && layout.shape.text && std::string_view(layout.shape.text).ends_with(".ini"))
        require(!saved, "a read-only file is not replaced");
    if (layout.padding >= 2 && layout.shape.text && std::string_view(layout.shape.text).ends_with(".ini"))
        require(!saved && loaded == core::Choices{}, "a file past the limit is not taken for settings");

    checkFileLayer(folder, place, text);

    if (data[1] == 0xFF) checkPathWithoutHome();
    fs::current_path(startFolder);
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(folder.parent_path());
    if (home) ::setenv("HOME", home->c_str(), 1);
    return 0;
}
