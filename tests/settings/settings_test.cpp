// Loading and saving the player's choices and the records table.

#include "settings/settings.hpp"

#include "settings/atomic_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "scratch.hpp"

namespace core {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of Choices. With it a failed comparison shows the three fields by name instead of raw bytes. A
// language other than English prints as Russian.
void PrintTo(const Choices& c, std::ostream* out)
{
    *out << '{' << (c.language == Language::English ? "English" : "Russian") << ", colourCount " << c.colourCount
         << ", pictureMode " << c.pictureMode << '}';
}
}  // namespace core

namespace {

namespace fs = std::filesystem;
using core::Choices;
using enum core::Language;
using settings::loadSettings;
using settings::saveSettings;
using namespace settings_test;
using namespace std::string_literals;

// The records section of `colors` colours with the ranks listed ("0" is 10), as a save writes it.
std::string records(int colors, const char* ranks)
{
    // The layout has to match a save byte for byte, since freshFile and the expected texts below
    // are built from it and compared with whole files.
    std::string text = "[Records Table " + std::to_string(colors) + "]\n";
    // The entries follow the order of the characters in `ranks`, so a caller can spell out the
    // order in which a save appends them. "1234567890" gives keys 1 to 9 and then 10, the
    // character "0" standing for the two-digit rank.
    for (const char* r = ranks; *r; ++r) text += std::to_string(*r == '0' ? 10 : *r - '0') + "=Ubo,150000\n";
    return text;
}

// What the first save writes where there was no file: Colors 5, Picture 2,
// Lang 0 and the fifty records entries.
const std::string freshFile = "[Settings]\nColors=5\nPicture=2\nLang=0\n" + records(3, "1234567890") +
                              records(4, "1234567890") + records(5, "1234567890") + records(6, "1234567890") +
                              records(7, "1234567890");

// Expects text whose lines end in a bare LF; a CR already there would be kept and end up doubled.
std::string crlf(const std::string& text)
{
    std::string out;
    // Both branches are made strings so that the conditional has one type and appends either two
    // characters or one.
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder and
// `ini` naming a file that does not exist yet.
class SettingsFile : public ::testing::Test {
protected:
    ScratchFolder folder;
    // Built from `folder`, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    const fs::path ini = folder / "Stakari.ini";
};

TEST_F(SettingsFile, WithoutAFileLoadsTheDefaultsAndCreatesNothing)
{
    // The defaults are Russian, 5 colours and picture mode 2. They return in the tests below
    // wherever a value is missing or refused.
    EXPECT_EQ(loadSettings(ini), (Choices{Russian, 5, 2}));
    EXPECT_EQ(listFolder(folder.path()), "");
}

TEST_F(SettingsFile, StoredValuesLoadAsTheMenuWillShowThem)
{
    // A row names the keys it is about; those left out show their defaults in `loaded`.
    struct Row {
        std::string settings;  // the lines of section "Settings"
        Choices loaded;
    };
    // The rows fix the limits: Colors counts from 3 to 7, Picture from 1 to 10, and Lang gives
    // English for 30 alone. Rounding comes before the range check, so 2.6 becomes 3 and is taken,
    // while 7.5 becomes 8 and falls back to 5. Lang is not rounded: 29.5 would round to the even
    // 30, yet it loads as Russian. "&H" starts a hexadecimal number, so &H1E is 30.
    const Row rows[] = {
        {"Colors=2", {Russian, 5, 2}},
        {"Colors=3", {Russian, 3, 2}},
        {"Colors=7", {Russian, 7, 2}},
        {"Colors=8", {Russian, 5, 2}},
        {"Colors=7abc", {Russian, 7, 2}},
        {"Colors=abc", {Russian, 5, 2}},
        {"Colors=", {Russian, 5, 2}},
        {"Colors=-4", {Russian, 5, 2}},
        {"Colors=&H6", {Russian, 6, 2}},
        {"Colors=\" 4 \"", {Russian, 4, 2}},
        {"Colors = 4  ", {Russian, 4, 2}},
        {"COLORS=4", {Russian, 4, 2}},
        {"Colors=4e0", {Russian, 4, 2}},
        // a value is read from its first 49 characters only: 48 zeros and "3", not 37
        {"Colors=" + std::string(48, '0') + "37" + std::string(10, 'x'), {Russian, 3, 2}},
        {"Colors=" + std::string(49, '0') + "4", {Russian, 5, 2}},
        {"Picture=0", {Russian, 5, 2}},
        {"Picture=1", {Russian, 5, 1}},
        {"Picture=10", {Russian, 5, 10}},
        {"Picture=11", {Russian, 5, 2}},
        {"Picture=zz", {Russian, 5, 2}},
        {"Lang=0", {Russian, 5, 2}},
        {"Lang=1", {Russian, 5, 2}},
        {"Lang=30", {English, 5, 2}},
        {"Lang=31", {Russian, 5, 2}},
        {"Lang=30.0", {English, 5, 2}},
        {"Lang=29.5", {Russian, 5, 2}},
        {"Lang=-30", {Russian, 5, 2}},
        {"Lang=&H1E", {English, 5, 2}},
        // fractions in range round half to even; one that rounds onto no item takes the default
        {"Colors=6.5", {Russian, 6, 2}},
        {"Colors=3.5", {Russian, 4, 2}},
        {"Colors=4.4999", {Russian, 4, 2}},
        {"Colors=2.6", {Russian, 3, 2}},
        {"Colors=2.5", {Russian, 5, 2}},
        {"Colors=7.5", {Russian, 5, 2}},
        {"Colors=7.4", {Russian, 7, 2}},
        {"Picture=0.5", {Russian, 5, 2}},
        {"Picture=0.51", {Russian, 5, 1}},
        {"Picture=1.5", {Russian, 5, 2}},
        {"Picture=2.5", {Russian, 5, 2}},
        {"Picture=9.5", {Russian, 5, 10}},
        {"Picture=10.5", {Russian, 5, 10}},
        {"Picture=10.6", {Russian, 5, 2}},
        // all three, and the first of two keys
        {"Lang=30\nPicture=9\nColors=6", {English, 6, 9}},
        {"Colors=3\nColors=4", {Russian, 3, 2}},
    };
    for (const auto& row : rows) {
        writeFile(ini, "[Settings]\n" + row.settings + "\n");
        EXPECT_EQ(loadSettings(ini), row.loaded) << row.settings;
    }
}

TEST_F(SettingsFile, OnlyTheSettingsSectionCounts)
{
    // The stray keys hold values that would be accepted in the right section and differ from the
    // defaults. A key picked up from before the first header, from the records or from the section
    // with the longer name would therefore show as 3, 4 or 6 colours or as English.
    writeFile(ini, "Colors=3\n[Records Table 3]\nColors=4\nLang=30\n1=Someone,999\n[Settings2]\nColors=6\n");
    EXPECT_EQ(loadSettings(ini), (Choices{Russian, 5, 2}));
}

TEST_F(SettingsFile, FirstSaveWritesTheWholeFile)
{
    EXPECT_TRUE(saveSettings(ini, {Russian, 5, 2}));
    EXPECT_EQ(readFile(ini), freshFile);
    // The listing also shows that no temporary file stays behind after a successful save.
    EXPECT_EQ(listFolder(folder.path()), "Stakari.ini");
}

TEST_F(SettingsFile, SavedChoicesLoadBackAndASecondSaveChangesNothingMore)
{
    ASSERT_TRUE(saveSettings(ini, {English, 3, 10}));
    const std::string first = readFile(ini);
    // The 41 characters are 11 for the header, 9 for Colors, 11 for Picture, 8 for Lang and the
    // first 2 of the next header, each line counted with its LF. This shows that English is stored
    // as 30 and that the records follow with no blank line between.
    EXPECT_EQ(first.substr(0, 41), "[Settings]\nColors=3\nPicture=10\nLang=30\n[R");
    EXPECT_EQ(loadSettings(ini), (Choices{English, 3, 10}));
    ASSERT_TRUE(saveSettings(ini, {English, 3, 10}));
    // Keys already present must be replaced where they stand. If the second save appended them or
    // opened a section again, the file would grow.
    EXPECT_EQ(readFile(ini), first);
}

TEST_F(SettingsFile, SaveKeepsForeignLinesAndTheFilesLineEnds)
{
    // The text sets several traps at once: a section and key in other letter case, blanks around a
    // value, a key no save writes, a comment closing the section, two partly filled records
    // sections, and a last line without a line end.
    writeFile(ini, crlf("; Stakari settings\n"
                        "[Sound]\n"
                        "Volume = 7\n"
                        "\n"
                        "[settings]\n"
                        "  colors = 3 \t\n"
                        "Extra=keep me\n"
                        "; the end of settings\n"
                        "\n"
                        "[Records Table 3]\n"
                        "1=Someone,999\n"
                        "11=Beyond the table\n"
                        "[Records Table 5]\n"
                        "3 = \"Old\" \n"
                        "[Other]\n"
                        "Lang=1"));
    // Picture is missing and takes its default 2. The Lang at the end belongs to another section
    // and has no say.
    EXPECT_EQ(loadSettings(ini), (Choices{Russian, 3, 2}));
    ASSERT_TRUE(saveSettings(ini, {English, 6, 4}));
    // Colors is replaced in place under the file's own spelling, while Picture and Lang go after
    // Extra, the last entry, and before the comment. In the records sections the ranks already
    // there keep their places and the others follow in rising order, so table 5 reads 3, 1, 2, 4
    // and so on. Tables 4, 6 and 7 had no section and are added at the end, after the unfinished
    // last line has been closed.
    EXPECT_EQ(readFile(ini), crlf("; Stakari settings\n"
                                  "[Sound]\n"
                                  "Volume = 7\n"
                                  "\n"
                                  "[settings]\n"
                                  "colors=6\n"
                                  "Extra=keep me\n"
                                  "Picture=4\n"
                                  "Lang=30\n"
                                  "; the end of settings\n"
                                  "\n"
                                  "[Records Table 3]\n"
                                  "1=Ubo,150000\n"
                                  "11=Beyond the table\n"
                                  "2=Ubo,150000\n3=Ubo,150000\n4=Ubo,150000\n5=Ubo,150000\n6=Ubo,150000\n"
                                  "7=Ubo,150000\n8=Ubo,150000\n9=Ubo,150000\n10=Ubo,150000\n"
                                  "[Records Table 5]\n"
                                  "3=Ubo,150000\n"
                                  "1=Ubo,150000\n2=Ubo,150000\n4=Ubo,150000\n5=Ubo,150000\n6=Ubo,150000\n"
                                  "7=Ubo,150000\n8=Ubo,150000\n9=Ubo,150000\n10=Ubo,150000\n"
                                  "[Other]\n"
                                  "Lang=1\n" +
                                  records(4, "1234567890") + records(6, "1234567890") + records(7, "1234567890")));
    EXPECT_EQ(loadSettings(ini), (Choices{English, 6, 4}));
}

TEST_F(SettingsFile, SaveMakesTheMissingFoldersPrivate)
{
    // Two levels are missing, so the test covers the folders made on the way as well as the
    // innermost one.
    const fs::path nested = folder / "config" / "deeper" / "Stakari.ini";
    EXPECT_TRUE(saveSettings(nested, {Russian, 5, 2}));
    EXPECT_EQ(readFile(nested), freshFile);
    // The comparison is exact: the owner has all rights, and group and others have none, on both
    // new levels.
    EXPECT_EQ(fs::status(folder / "config").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder / "config" / "deeper").permissions(), fs::perms::owner_all);
}

TEST_F(SettingsFile, AFailedSaveSaysSoOnOneLineAndLeavesTheOldFile)
{
    // The limit lets the old file's bytes be written again but not the new
    // keys and records, and lets the report (captured in a file too) through
    // whatever the length of the temporary folder's path.
    const std::string old = "[Settings]\nColors=3\n; mine" + std::string(8192, '.') + "\n";
    // The old text is 26 bytes up to "mine", 8192 dots and one LF, 8219 in all.
    writeFile(ini, old);
    ::testing::internal::CaptureStderr();
    // Declared outside the block because the limit must end before the checks. It starts as true,
    // so the check for false cannot pass on the initial value.
    bool saved = true;
    {
        // Changing Colors from 3 to 7 keeps the length, so it is the added Picture, Lang and
        // records that cross the limit.
        const FileSizeLimit fullDisk(old.size());
        saved = saveSettings(ini, {Russian, 7, 2});
    }
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(ini), old);
    EXPECT_EQ(listFolder(folder.path()), "Stakari.ini");
    EXPECT_NE(report.find(ini.string()), std::string::npos) << report;
    // The first LF must be the last character, which makes the report one line. For an empty
    // report both sides would be npos and agree; the search for the path just above rules that
    // out.
    EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
}

TEST_F(SettingsFile, SaveIntoAFolderThatIsAFileFails)
{
    // A plain file stands where the save needs a folder, so the path can neither be opened nor
    // created.
    writeFile(folder / "plain", "not a folder");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(saveSettings(folder / "plain" / "Stakari.ini", {Russian, 5, 2}));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Stakari.ini"), std::string::npos);
    EXPECT_EQ(readFile(folder / "plain"), "not a folder");
}

TEST_F(SettingsFile, SaveIntoAReadOnlyFolderFails)
{
    // Permission bits do not hold root back, so the save would succeed and the test would prove
    // nothing.
    if (runningAsRoot()) GTEST_SKIP() << "root writes into read-only folders";
    writeFile(ini, "[Settings]\nColors=3\n");
    // Reading and entering the folder stay allowed, so the old file can still be loaded, but no
    // new entry can be made beside it. The rights are not given back here because ScratchFolder
    // restores them before it removes the folder.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(saveSettings(ini, {Russian, 5, 2}));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Stakari.ini"), std::string::npos);
    EXPECT_EQ(readFile(ini), "[Settings]\nColors=3\n");
}

TEST_F(SettingsFile, AnUnreadableFileLoadsTheDefaultsAndIsNotReplaced)
{
    // A folder takes the place of the settings file. The entry inside makes it non-empty and lets
    // the last check notice if the folder was swapped or emptied.
    fs::create_directory(ini);
    writeFile(ini / "Colors=3", "");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(loadSettings(ini), (Choices{Russian, 5, 2}));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos);
    ::testing::internal::CaptureStderr();
    // The report of this save is not examined, but the capture still has to be ended, as
    // GoogleTest allows one capture of standard error at a time.
    EXPECT_FALSE(saveSettings(ini, {Russian, 5, 2}));
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::is_directory(ini));
    EXPECT_EQ(listFolder(ini), "Colors=3");
}

// What lies at the path, as far as a refused save could change it.
std::string snapshot(const fs::path& folder, const fs::path& file)
{
    // lstat describes a link itself, so a link that leads nowhere is recorded as a link and not as
    // missing.
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) return "missing; " + listFolder(folder);
    // The mode holds the file type as well as the permissions, the block count shows whether a
    // sparse file was filled in, and the listing shows leftovers. The contents are not read, which
    // would block on a FIFO; a rewrite is noticed by the nanosecond part of the modification time.
    return std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " + std::to_string(info.st_blocks) +
           " " + std::to_string(info.st_mtim.tv_nsec) + "; " + listFolder(folder);
}

// One way to make a save fail, with what the load before it must give and say.
struct Refusal {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; they get the path as
    // their argument.
    void (*prepare)(const fs::path& file);
    const char* reason;
    bool loadSaysSo;  // a file that is not read says so at start as well
    // The defaults where the file is not read, or 3 colours where it loads normally and the save
    // alone is refused.
    Choices loaded;
};

// Each refusal is one line on standard error that names the file and says
// why, and leaves the file as it was.
TEST_F(SettingsFile, ARefusedFileIsNamedWithItsReasonOnOneLineAndLeftAlone)
{
    const std::vector<Refusal> refusals = {
        {"a 1 GB sparse file",
         [](const fs::path& at) {
             writeFile(at, "[Settings]\nColors=3\n");
             // Growing the file this way leaves a hole, so the test needs no gigabyte of disk
             // space.
             fs::resize_file(at, 1ULL << 30);
         },
         "file too large to be a settings file",
         true,
         {Russian, 5, 2}},
        {"a file of line feeds just over the limit",
         [](const fs::path& at) {
             // The two settings lines take 20 bytes, so the file is 20 bytes over the limit.
             writeFile(at, "[Settings]\nColors=3\n" + std::string(settings::kMaxFileBytes, '\n'));
         },
         "file too large to be a settings file",
         true,
         {Russian, 5, 2}},
        {"a file that the new keys and records would take over the limit",
         [](const fs::path& at) {
             const std::string settings = "[Settings]\nColors=3\n; mine";
             // The 26 bytes of settings, the dots and the last LF add up to exactly kMaxFileBytes.
             // The file therefore still loads, while the keys and records that a save adds push it
             // over.
             writeFile(at, settings + std::string(settings::kMaxFileBytes - settings.size() - 1, '.') + "\n");
         },
         "file too large to be a settings file",
         false,
         {Russian, 3, 2}},
        {"a FIFO",
         [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "not a regular file",
         true,
         {Russian, 5, 2}},
        {"a read-only file",
         [](const fs::path& at) {
             writeFile(at, "[Settings]\nColors=3\n");
             // The owner's write bit is off but reading is allowed, so the load succeeds without a
             // word.
             fs::permissions(at, fs::perms::owner_read | fs::perms::group_read);
         },
         "read-only",
         false,
         {Russian, 3, 2}},
        {"a link into a folder that does not exist",
         [](const fs::path& at) { fs::create_symlink("../gone/Stakari.ini", at); },
         "it is a link into a folder that does not exist",
         false,
         {Russian, 5, 2}},
    };
    for (const auto& refusal : refusals) {
        // A folder of its own for each case keeps what one case leaves behind out of the next
        // snapshot.
        const ScratchFolder here;
        const auto file = here / "Stakari.ini";
        refusal.prepare(file);
        const auto before = snapshot(here.path(), file);
        const auto oneLine = [&](const std::string& report) {
            EXPECT_EQ(report.find('\n'), report.size() - 1) << refusal.name << ": " << report;
            EXPECT_NE(report.find(file.string()), std::string::npos) << refusal.name << ": " << report;
            // The string suffix makes this a string concatenation, since two character pointers
            // cannot be added. With the LF in the pattern and the one-line check above, the reason
            // must be the last thing on the line.
            EXPECT_NE(report.find(": "s + refusal.reason + "\n"), std::string::npos) << refusal.name << ": " << report;
        };

        ::testing::internal::CaptureStderr();
        EXPECT_EQ(loadSettings(file), refusal.loaded) << refusal.name;
        const auto loadReport = ::testing::internal::GetCapturedStderr();
        if (refusal.loadSaysSo)
            oneLine(loadReport);
        else
            EXPECT_EQ(loadReport, "") << refusal.name;

        ::testing::internal::CaptureStderr();
        // These choices differ from every `loaded` value in the table, so a save that went through
        // would have something to change.
        EXPECT_FALSE(saveSettings(file, {English, 7, 1})) << refusal.name;
        oneLine(::testing::internal::GetCapturedStderr());
        // The snapshot was taken before the load, so this covers the load and the save together.
        EXPECT_EQ(snapshot(here.path(), file), before) << refusal.name;
    }
}

TEST_F(SettingsFile, AFullDiskIsSaidInWordsAndLeavesTheOldFile)
{
    const std::string old = "[Settings]\nColors=3\n";
    // The body runs in a child process, where a failed expectation would not reach this test. It
    // therefore folds its findings into the exit status, 0 when all of them hold. tmpfs hands out
    // whole pages, so with 4 KB pages the 20 bytes of the old file use up the whole file system
    // and leave no room for a new one.
    const auto status = inPrivateMount(folder.path(), {"size=4k"}, "Stakari.ini", old, [this, &old] {
        ::testing::internal::CaptureStderr();
        const bool saved = saveSettings(ini, {Russian, 7, 2});
        const auto report = ::testing::internal::GetCapturedStderr();
        // This part is true when the report is a single line that ends with the path and the
        // reason in words.
        const bool said = report.ends_with(ini.string() + ": disk full\n") && report.find('\n') == report.size() - 1;
        return !saved && said && readFile(ini) == old && listFolder(folder.path()) == "Stakari.ini" ? 0 : 1;
    });
    if (!status) GTEST_SKIP() << "no private mount here";
    EXPECT_EQ(*status, 0);
}

// A new file on a file system mounted read-only cannot even be begun.
TEST_F(SettingsFile, ANewFileOnAReadOnlyFileSystemIsSaidToBeReadOnly)
{
    // The placeholder has another name, so Stakari.ini does not exist there and the save has to
    // create it, not replace it.
    const auto status = inPrivateMount(folder.path(), {"size=64k", true}, "Other.ini", "", [this] {
        ::testing::internal::CaptureStderr();
        const bool saved = saveSettings(ini, {Russian, 7, 2});
        const auto report = ::testing::internal::GetCapturedStderr();
        const bool said = report.ends_with(ini.string() + ": read-only\n") && report.find('\n') == report.size() - 1;
        // The placeholder must be the sole entry afterwards: neither the settings file nor a
        // temporary one has appeared.
        return !saved && said && listFolder(folder.path()) == "Other.ini" ? 0 : 1;
    });
    if (!status) GTEST_SKIP() << "no private read-only mount here";
    EXPECT_EQ(*status, 0);
}

TEST_F(SettingsFile, ADamagedFileLoadsTheDefaultsAndKeepsItsBytesOnSave)
{
    // The literal is split after \x7F because a hexadecimal escape takes in every hex digit that
    // follows and would swallow the E. The string suffix keeps the NUL bytes, the last one
    // included.
    const std::string damaged =
        "\x7F"
        "ELF\0\x01\x02\n[Sett\xFFings]\r\r\n=\n[\n]]Colors=3\0"s;
    writeFile(ini, damaged);
    // The damaged header does not name the Settings section, and the Colors at the end has other
    // characters before its name, so nothing here counts.
    EXPECT_EQ(loadSettings(ini), (Choices{Russian, 5, 2}));
    ASSERT_TRUE(saveSettings(ini, {Russian, 5, 2}));
    // The old bytes end in a NUL and not in a line end, so one LF closes that line before the same
    // text that a first save writes.
    EXPECT_EQ(readFile(ini), damaged + "\n" + freshFile);
}

TEST(SettingsPath, IsInWinDirWhenSetElseInTheUsersConfigFolder)
{
    using Env = std::optional<std::string>;
    struct Row {
        // nullopt means that the variable is not set at all, as distinct from set but empty.
        Env winDir, configHome, home;
        const char* path;
    };
    // WinDir wins when it is set and not empty, then XDG_CONFIG_HOME, then .config under HOME. An
    // XDG_CONFIG_HOME that is empty or relative is passed over, as the last two rows show.
    const Row rows[] = {
        {"/win", "/xdg", "/home/p", "/win/Stakari.ini"},
        {"/win/", std::nullopt, std::nullopt, "/win/Stakari.ini"},
        {"", "/xdg", "/home/p", "/xdg/Stakari.ini"},
        {std::nullopt, "/xdg", "/home/p", "/xdg/Stakari.ini"},
        {std::nullopt, std::nullopt, "/home/p", "/home/p/.config/Stakari.ini"},
        {std::nullopt, "", "/home/p", "/home/p/.config/Stakari.ini"},
        {std::nullopt, "relative", "/home/p", "/home/p/.config/Stakari.ini"},
    };
    for (const auto& row : rows) {
        // All three variables are set or removed for every row, so the environment of the test run
        // cannot influence the result. The objects put the old values back at the end of each
        // round.
        const EnvVar winDir("WinDir", row.winDir), configHome("XDG_CONFIG_HOME", row.configHome),
            home("HOME", row.home);
        EXPECT_EQ(settings::iniPath(), fs::path(row.path)) << row.path;
    }
}

}  // namespace
