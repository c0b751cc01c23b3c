// The private-profile (INI) document: reading keys the way Windows reads
// them, writing keys without disturbing the rest of the file, saving safely.

#include "settings/profile.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "scratch.hpp"

namespace {

namespace fs = std::filesystem;
using settings::Profile;
using namespace settings_test;
using namespace std::string_literals;

std::string readKey(const Profile& profile, std::string_view section, std::string_view key,
                    std::string_view fallback = "(absent)")
{
    std::array<char, 64> buffer{};
    const auto size = profile.read(section, key, fallback, buffer);
    EXPECT_EQ(buffer[size], '\0');
    return std::string(buffer.data(), size);
}

struct ReadCase {
    const char* file;
    const char* key;  // in section "S"
    const char* value;
};

TEST(ProfileRead, FollowsTheWindowsRules)
{
    const ReadCase cases[] = {
        // names match without regard to case
        {"[s]\nKEY=1\n", "key", "1"},
        {"[S]\nkEy=1\n", "KeY", "1"},
        // lines end at LF, CR or CRLF, mixed too
        {"[S]\rA=1\rB=2\r", "B", "2"},
        {"[S]\r\nA=1\r\nB=2", "B", "2"},
        {"[T]\nB=0\r[S]\r\nA=1\nB=2\r", "B", "2"},
        // names and values lose blanks and tabs around them, not inside
        {"  [ S ]  \n \tA \t= \t x  y \t\n", "A", "x  y"},
        // matching quotes go, after trimming; others stay
        {"[S]\nA= \"q v\" \n", "A", "q v"},
        {"[S]\nA='q'\n", "A", "q"},
        {"[S]\nA=\"\"\n", "A", ""},
        {"[S]\nA=\"q'\n", "A", "\"q'"},
        {"[S]\nA=\"\n", "A", "\""},
        {"[S]\nA=q\"\n", "A", "q\""},
        // a present but empty value is not the fallback
        {"[S]\nA=\n", "A", ""},
        {"[S]\nA=  \t\n", "A", ""},
        // the first "=" splits
        {"[S]\nA=b=c\n", "A", "b=c"},
        // comments, stray lines and keys before any section do not count
        {"[S]\n;A=1\n", "A", "(absent)"},
        {"[S]\n  ;A=1\n", "A", "(absent)"},
        {"A=1\n[S]\n", "A", "(absent)"},
        {"[T]\nA=1\n[S]\nB=2\n", "A", "(absent)"},
        {"[S]\n[T]\nA=1\n", "A", "(absent)"},
        // the first section and the first key in it win
        {"[S]\nA=1\na=2\n", "A", "1"},
        {"[S]\nA=1\n[s]\nA=2\nB=3\n", "A", "1"},
        {"[S]\nA=1\n[s]\nA=2\nB=3\n", "B", "(absent)"},
        // a header ends at its "]"
        {"[S] ; note\nA=1\n", "A", "1"},
        // no file at all
        {"", "A", "(absent)"},
    };
    for (const auto& [file, key, value] : cases) EXPECT_EQ(readKey(Profile(file), "S", key), value) << file;
}

TEST(ProfileRead, CutsTheValueToTheBufferLessOneAndLeavesTheRestOfTheBuffer)
{
    const Profile profile("[S]\nA=abcdef\n");
    std::array<char, 4> small;
    small.fill('#');
    EXPECT_EQ(profile.read("S", "A", "", small), 3u);
    EXPECT_EQ(std::string(small.data(), 4), std::string("abc\0", 4));

    std::array<char, 10> roomy;
    roomy.fill('#');
    EXPECT_EQ(profile.read("S", "A", "", roomy), 6u);
    EXPECT_EQ(std::string(roomy.data(), 10), std::string("abcdef\0###", 10));

    std::array<char, 1> single{'#'};
    EXPECT_EQ(profile.read("S", "A", "", single), 0u);
    EXPECT_EQ(single[0], '\0');

    EXPECT_EQ(profile.read("S", "A", "", std::span<char>()), 0u);
}

TEST(ProfileRead, FallbackLosesTrailingBlanksAndIsCutLikeAValue)
{
    const Profile empty;
    EXPECT_EQ(readKey(empty, "S", "A", "  dflt   "), "  dflt");
    std::array<char, 3> small{};
    EXPECT_EQ(empty.read("S", "A", "fallback", small), 2u);
    EXPECT_STREQ(small.data(), "fa");
}

TEST(ProfileText, GivesBackEveryByteItWasMadeFrom)
{
    const std::string odd = "; \xE9t\xE9\r\n[S]\rA = 1 \n\n\r\r\n  \t\nB\0C=2\n[x"s;
    EXPECT_EQ(Profile(odd).text(), odd);
}

struct WriteCase {
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST(ProfileWrite, ChangesOnlyWhatItMust)
{
    const WriteCase cases[] = {
        // an empty file gets a section, LF-ended
        {"", "S", "A", "1", "[S]\nA=1\n"},
        // an existing value is replaced in place; the file's spelling of the name stays
        {"; c\r\n[S]\r\n  a \t= old value ; x \r\nB=2\r\n", "S", "A", "new", "; c\r\n[S]\r\na=new\r\nB=2\r\n"},
        {"[S]\nA=1\n[T]\nA=1\n", "T", "A", "2", "[S]\nA=1\n[T]\nA=2\n"},
        {"[S]\nA=1", "S", "A", "22", "[S]\nA=22"},
        {"[S]\nA=1\n", "s", "A", "", "[S]\nA=\n"},
        // only the first of two matching keys, in the first matching section
        {"[S]\nA=1\nA=2\n[S]\nA=3\n", "S", "A", "9", "[S]\nA=9\nA=2\n[S]\nA=3\n"},
        // a new key after the last entry of its section, before comments and blank lines
        {"[S]\nA=1\n; end\n\n[T]\nX=1\n", "S", "B", "2", "[S]\nA=1\nB=2\n; end\n\n[T]\nX=1\n"},
        {"[S]\n\n[T]\n", "S", "B", "2", "[S]\nB=2\n\n[T]\n"},
        {"[S]\nA=1\n;B=0\nstray\n", "S", "B", "2", "[S]\nA=1\nB=2\n;B=0\nstray\n"},
        {"[T]\n[S]\nA=1", "S", "B", "2", "[T]\n[S]\nA=1\nB=2\n"},
        // a new section at the end, in the file's own line endings
        {"[T]\r\nX=1", "S", "A", "1", "[T]\r\nX=1\r\n[S]\r\nA=1\r\n"},
        {"[T]\rX=1\r\r", "S", "A", "1", "[T]\rX=1\r\r[S]\rA=1\r"},
        {"; only a comment", "S", "A", "1", "; only a comment\n[S]\nA=1\n"},
        // mixed line ends: a new line ends as the one before it, so no CR meets an LF
        {"[T]\rX=1\r[S]\nA=1\n\n", "S", "B", "2", "[T]\rX=1\r[S]\nA=1\nB=2\n\n"},
        {"[T]\nX=1\n[S]\rA=1\r\r", "S", "B", "2", "[T]\nX=1\n[S]\rA=1\rB=2\r\r"},
        {"[T]\r\n[S]\nA=1", "S", "B", "2", "[T]\r\n[S]\nA=1\nB=2\n"},
    };
    for (const auto& [before, section, key, value, after] : cases) {
        Profile profile(before);
        profile.write(section, key, value);
        EXPECT_EQ(profile.text(), after) << before;
        EXPECT_EQ(readKey(profile, section, key), value) << before;
    }
}

class ProfileSave : public ::testing::Test {
protected:
    ScratchFolder folder;
    const fs::path file = folder / "Stakari.ini";
    const std::string oldText = "[Old]\nkept=yes\n";
    const Profile longer{"[New]\n" + std::string(4000, 'x') + "=1\n"};
};

TEST_F(ProfileSave, WritesTheBytesAndLeavesNothingElseBehind)
{
    EXPECT_FALSE(longer.save(file));
    EXPECT_EQ(readFile(file), longer.text());
    EXPECT_EQ(listFolder(folder.path()), "Stakari.ini");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(ProfileSave, ReplacingAFileKeepsItsPermissions)
{
    writeFile(file, oldText);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(longer.save(file));
    EXPECT_EQ(readFile(file), longer.text());
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ProfileSave, ThroughALinkReplacesTheFileItPointsTo)
{
    fs::create_directory(folder / "real");
    writeFile(folder / "real" / "target.ini", oldText);
    fs::create_symlink("real/target.ini", file);
    EXPECT_FALSE(longer.save(file));
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(readFile(folder / "real" / "target.ini"), longer.text());
    EXPECT_EQ(listFolder(folder / "real"), "target.ini");
}

// Links as dotfiles set-ups make them, the target there or not yet.
struct LinkCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> links;  // link (from the folder), what it holds
    const char* existing;                                    // a file there before the save, or nullptr
    const char* written;                                     // where the save must write
};

TEST_F(ProfileSave, LinksStayLinksAndTheFileGoesWhereTheLastOnePoints)
{
    const std::vector<LinkCase> cases = {
        {"chain of two", {{"Stakari.ini", "dots/a.ini"}, {"dots/a.ini", "../real/b.ini"}}, "real/b.ini", "real/b.ini"},
        {"relative, to a file not made yet", {{"Stakari.ini", "real/new.ini"}}, nullptr, "real/new.ini"},
        {"chain ending in nothing yet",
         {{"Stakari.ini", "dots/a.ini"}, {"dots/a.ini", "../real/new.ini"}},
         nullptr,
         "real/new.ini"},
        {"absolute, to a file not made yet", {{"Stakari.ini", "@/real/new.ini"}}, nullptr, "real/new.ini"},
    };
    for (const auto& c : cases) {
        const ScratchFolder here;
        fs::create_directory(here / "dots");
        fs::create_directory(here / "real");
        for (const auto& [link, to] : c.links) {
            const std::string text = to[0] == '@' ? (here.path().string() + (to + 1)) : std::string(to);
            fs::create_symlink(text, here / link);
        }
        if (c.existing) writeFile(here / c.existing, oldText);
        EXPECT_FALSE(longer.save(here / "Stakari.ini")) << c.name;
        EXPECT_EQ(readFile(here / c.written), longer.text()) << c.name;
        for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(here / link)) << c.name << ": " << link;
        EXPECT_EQ(listFolder(here / "real"), fs::path(c.written).filename().string()) << c.name;
    }
}

TEST_F(ProfileSave, ThroughALinkIntoAMissingFolderRefusesAndChangesNothing)
{
    fs::create_symlink("gone/Stakari.ini", file);
    EXPECT_EQ(longer.save(file), settings::FileError::linkIntoMissingFolder);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), "gone/Stakari.ini");
    EXPECT_EQ(listFolder(folder.path()), "Stakari.ini");
}

TEST_F(ProfileSave, FailingHalfWayLeavesTheOldFileWhole)
{
    writeFile(file, oldText);
    std::error_code error;
    {
        const FileSizeLimit fullDisk(1000);  // the new text is four times that
        error = longer.save(file);
    }
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(readFile(file), oldText);
    EXPECT_EQ(listFolder(folder.path()), "Stakari.ini");
}

TEST_F(ProfileSave, ACrashWhileWritingLeavesTheOldFileWhole)
{
    writeFile(file, oldText);
    const auto saveOnAFullDisk = [this] {
        const rlimit limit{1000, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        static_cast<void>(longer.save(file));
        std::exit(0);
    };
    // The system kills the child in the middle of its write.
    EXPECT_EXIT(saveOnAFullDisk(), ::testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(readFile(file), oldText);
}

TEST_F(ProfileSave, IntoAReadOnlyFolderFailsAndChangesNothing)
{
    if (runningAsRoot()) GTEST_SKIP() << "root writes into read-only folders";
    writeFile(file, oldText);
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(longer.save(file), std::errc::permission_denied);
    EXPECT_EQ(readFile(file), oldText);
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(listFolder(folder.path()), "Stakari.ini");
}

// Read-only is the owner's write bit, whoever saves: root too leaves it alone.
TEST_F(ProfileSave, OverAReadOnlyFileFailsAndChangesNothing)
{
    for (const auto mode :
         {fs::perms::owner_read, fs::perms::owner_read | fs::perms::group_all | fs::perms::others_all}) {
        writeFile(file, oldText);
        fs::permissions(file, mode);
        EXPECT_EQ(longer.save(file), settings::FileError::readOnly) << static_cast<int>(mode);
        EXPECT_EQ(readFile(file), oldText);
        EXPECT_EQ(fs::status(file).permissions(), mode);
        EXPECT_EQ(listFolder(folder.path()), "Stakari.ini");
        fs::permissions(file, fs::perms::owner_all);
    }
}

// A file system mounted read-only counts as read-only, whoever saves.
TEST_F(ProfileSave, OnAReadOnlyFileSystemFailsAndChangesNothing)
{
    const auto status = inPrivateMount(folder.path(), {"size=64k", true}, "Stakari.ini", oldText, [this] {
        const bool refused = longer.save(file) == settings::FileError::readOnly;
        return refused && readFile(file) == oldText && listFolder(folder.path()) == "Stakari.ini" ? 0 : 1;
    });
    if (!status) GTEST_SKIP() << "no private read-only mount here";
    EXPECT_EQ(*status, 0);
}

TEST_F(ProfileSave, RemovesOnlyTheTemporariesThatDeadSaversOfThisFileLeft)
{
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const auto gone = std::to_string(dead), alive = std::to_string(::getppid());
    const std::vector<std::string> leftovers = {".Stakari.ini." + gone + ".0.tmp", ".Stakari.ini." + gone + ".17.tmp"};
    const std::vector<std::string> kept = {
        ".Stakari.ini." + alive + ".0.tmp",  // a saver still at work
        ".Other.ini." + gone + ".0.tmp",     // another file's
        ".Stakari.ini." + gone + ".0.tmp~", ".Stakari.ini." + gone + ".x.tmp", ".Stakari.ini." + gone + ".tmp",
        "Stakari.ini." + gone + ".0.tmp",   ".Stakari.ini.-1.0.tmp",
    };
    for (const auto& name : leftovers) writeFile(folder / name, "half");
    for (const auto& name : kept) writeFile(folder / name, "keep");
    fs::create_directory(folder / (".Stakari.ini." + gone + ".1.tmp"));               // not a file
    fs::create_symlink("Stakari.ini", folder / (".Stakari.ini." + gone + ".2.tmp"));  // nor a link
    EXPECT_FALSE(longer.save(file));
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const auto& name : kept) EXPECT_EQ(readFile(folder / name), "keep") << name;
    EXPECT_TRUE(fs::is_directory(folder / (".Stakari.ini." + gone + ".1.tmp")));
    EXPECT_TRUE(fs::is_symlink(folder / (".Stakari.ini." + gone + ".2.tmp")));
}

TEST_F(ProfileSave, WhereTheFolderIsAFileFails)
{
    writeFile(folder / "plain", oldText);
    EXPECT_EQ(longer.save(folder / "plain" / "Stakari.ini"), std::errc::not_a_directory);
    EXPECT_EQ(readFile(folder / "plain"), oldText);
}

TEST_F(ProfileSave, OverAFolderFailsAndLeavesTheFolder)
{
    fs::create_directory(file);
    writeFile(file / "inside", oldText);
    EXPECT_TRUE(longer.save(file));
    EXPECT_EQ(readFile(file / "inside"), oldText);
    EXPECT_EQ(listFolder(folder.path()), "Stakari.ini");
}

TEST(ProfileLoad, MissingFileIsEmptyAndAnythingElseUnreadable)
{
    ScratchFolder folder;
    std::error_code error;
    EXPECT_EQ(Profile::load(folder / "none.ini", error).text(), "");
    EXPECT_FALSE(error);

    writeFile(folder / "a.ini", "[S]\r\nA=1");
    EXPECT_EQ(Profile::load(folder / "a.ini", error).text(), "[S]\r\nA=1");
    EXPECT_FALSE(error);

    fs::create_directory(folder / "dir.ini");
    EXPECT_EQ(Profile::load(folder / "dir.ini", error).text(), "");
    EXPECT_EQ(error, settings::FileError::notRegularFile);

    ASSERT_EQ(::mkfifo((folder / "fifo.ini").c_str(), 0600), 0);  // must not hang
    EXPECT_EQ(Profile::load(folder / "fifo.ini", error).text(), "");
    EXPECT_EQ(error, settings::FileError::notRegularFile);

    writeFile(folder / "plain", "");
    EXPECT_EQ(Profile::load(folder / "plain" / "a.ini", error).text(), "");
    EXPECT_EQ(error, std::errc::not_a_directory);
}

// The limit, and a huge sparse file that must not be read at all.
TEST(ProfileLoad, AFileLongerThanTheLimitIsNotRead)
{
    ScratchFolder folder;
    std::error_code error;
    writeFile(folder / "limit.ini", std::string(settings::kMaxFileBytes, '\n'));
    EXPECT_EQ(Profile::load(folder / "limit.ini", error).text().size(), settings::kMaxFileBytes);
    EXPECT_FALSE(error);

    writeFile(folder / "over.ini", std::string(settings::kMaxFileBytes + 1, '\n'));
    EXPECT_EQ(Profile::load(folder / "over.ini", error).text(), "");
    EXPECT_EQ(error, settings::FileError::tooLarge);

    writeFile(folder / "huge.ini", "");
    fs::resize_file(folder / "huge.ini", 1ULL << 30);  // sparse: 1 GB of nothing
    EXPECT_EQ(Profile::load(folder / "huge.ini", error).text(), "");
    EXPECT_EQ(error, settings::FileError::tooLarge);
}

}  // namespace
