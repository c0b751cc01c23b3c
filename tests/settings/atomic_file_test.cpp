// The settings file on disk: read with its size limit, replaced atomically,
// through links, never when read-only, cleaning up after dead savers.

#include "settings/atomic_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "scratch.hpp"

namespace {

namespace fs = std::filesystem;
using settings::readSmallFile;
using settings::replaceFile;
using namespace settings_test;
// GoogleTest builds a new fixture object for each test, so every test starts with an empty scratch
// folder and no settings file. A test that needs an old file writes it first.
class ReplaceFile : public ::testing::Test {
protected:
    // Must stay declared before file, whose initialiser uses it.
    ScratchFolder folder;
    const fs::path file = folder / "Stakari.ini";
    const std::string oldText = "[Old]\nkept=yes\n";
    // 4009 bytes (6 + 4000 + 3) against the 15 of oldText, so a limit of 1000 bytes lets the old
    // text through but stops the new one part of the way.
    const std::string longer = "[New]\n" + std::string(4000, 'x') + "=1\n";
};

TEST_F(ReplaceFile, WritesTheBytesAndLeavesNothingElseBehind)
{
    // The result is an error code, so false means that the save succeeded.
    EXPECT_FALSE(replaceFile(file, longer));
    EXPECT_EQ(readFile(file), longer);
    EXPECT_EQ(listFolder(folder.path()), "Stakari.ini");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask can only be read by setting another, so it is set to 0 and put back at once. With a
    // mask of 022 the new file must have 0666 & ~022 = 0644; a temporary created as 0600 and
    // merely renamed would fail here.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(ReplaceFile, ReplacingAFileKeepsItsPermissions)
{
    writeFile(file, oldText);
    // Mode 0640, which a new file would not get under the common mask 022 (that gives 0644), so
    // the old file's mode must have been carried over.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(replaceFile(file, longer));
    EXPECT_EQ(readFile(file), longer);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ReplaceFile, ThroughALinkReplacesTheFileItPointsTo)
{
    fs::create_directory(folder / "real");
    writeFile(folder / "real" / "target.ini", oldText);
    // A relative link is resolved from the folder that holds the link, not from the working
    // directory.
    fs::create_symlink("real/target.ini", file);
    EXPECT_FALSE(replaceFile(file, longer));
    // Renaming the new file onto the link's own name would turn the link into a plain file and
    // leave the target with its old text.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(readFile(folder / "real" / "target.ini"), longer);
    EXPECT_EQ(listFolder(folder / "real"), "target.ini");
}

// Links as dotfiles set-ups make them, the target there or not yet.
struct LinkCase {
    // Shown with each failed check, since all cases run through the same lines.
    const char* name;
    // A leading '@' in the held text stands for the case's own folder, which is not known until
    // the case runs.
    std::vector<std::pair<const char*, const char*>> links;  // link (from the folder), what it holds
    const char* existing;                                    // a file there before the save, or nullptr
    const char* written;                                     // where the save must write
};

TEST_F(ReplaceFile, LinksStayLinksAndTheFileGoesWhereTheLastOnePoints)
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
        // Each case has its own folder, because the cases use the same link names and creating a
        // link over an existing one fails.
        const ScratchFolder here;
        fs::create_directory(here / "dots");
        fs::create_directory(here / "real");
        for (const auto& [link, to] : c.links) {
            // "@/real/new.ini" becomes the folder's path followed by "/real/new.ini"; other texts
            // are used as they stand.
            const std::string text = to[0] == '@' ? (here.path().string() + (to + 1)) : std::string(to);
            fs::create_symlink(text, here / link);
        }
        if (c.existing) writeFile(here / c.existing, oldText);
        EXPECT_FALSE(replaceFile(here / "Stakari.ini", longer)) << c.name;
        EXPECT_EQ(readFile(here / c.written), longer) << c.name;
        for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(here / link)) << c.name << ": " << link;
        // One name in the listing shows both that the save made no second file and that no
        // temporary stayed beside the target.
        EXPECT_EQ(listFolder(here / "real"), fs::path(c.written).filename().string()) << c.name;
    }
}

TEST_F(ReplaceFile, ThroughALinkIntoAMissingFolderRefusesAndChangesNothing)
{
    fs::create_symlink("gone/Stakari.ini", file);
    // The missing folder is not created: the listing below would show "gone" next to the link.
    EXPECT_EQ(replaceFile(file, longer), settings::FileError::linkIntoMissingFolder);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), "gone/Stakari.ini");
    EXPECT_EQ(listFolder(folder.path()), "Stakari.ini");
}

TEST_F(ReplaceFile, FailingHalfWayLeavesTheOldFileWhole)
{
    writeFile(file, oldText);
    std::error_code error;
    {
        // The limit object lives only to the end of this block, which is why error is declared
        // outside it.
        const FileSizeLimit fullDisk(1000);  // the new text is four times that
        error = replaceFile(file, longer);
    }
    // This is EFBIG, which a write over the size limit returns when SIGXFSZ does not end the
    // process. The next test covers the case where it does.
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(readFile(file), oldText);
    EXPECT_EQ(listFolder(folder.path()), "Stakari.ini");
}

TEST_F(ReplaceFile, ACrashWhileWritingLeavesTheOldFileWhole)
{
    writeFile(file, oldText);
    const auto saveOnAFullDisk = [this] {
        // Only the soft limit is lowered, and only in the child that EXPECT_EXIT runs this in, so
        // the test process keeps its own limits.
        const rlimit limit{1000, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        static_cast<void>(replaceFile(file, longer));
        // Reached only if the signal did not kill the child; a normal exit does not match
        // KilledBySignal, so the test then fails.
        std::exit(0);
    };
    // The system kills the child in the middle of its write.
    EXPECT_EXIT(saveOnAFullDisk(), ::testing::KilledBySignal(SIGXFSZ), "");
    // The folder is not listed here, as a killed process has no chance to remove its temporary.
    EXPECT_EQ(readFile(file), oldText);
}

TEST_F(ReplaceFile, IntoAReadOnlyFolderFailsAndChangesNothing)
{
    if (runningAsRoot()) GTEST_SKIP() << "root writes into read-only folders";
    writeFile(file, oldText);
    // Without the write bit no file can be created or renamed in the folder, while reading the old
    // one still works.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(replaceFile(file, longer), std::errc::permission_denied);
    EXPECT_EQ(readFile(file), oldText);
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_EQ(listFolder(folder.path()), "Stakari.ini");
}

// Read-only is the owner's write bit, whoever saves: root too leaves it alone.
TEST_F(ReplaceFile, OverAReadOnlyFileFailsAndChangesNothing)
{
    // 0400 and 0477: in the second the group and all others may write, and the file still counts
    // as read-only because the owner may not.
    for (const auto mode :
         {fs::perms::owner_read, fs::perms::owner_read | fs::perms::group_all | fs::perms::others_all}) {
        writeFile(file, oldText);
        fs::permissions(file, mode);
        EXPECT_EQ(replaceFile(file, longer), settings::FileError::readOnly) << static_cast<int>(mode);
        EXPECT_EQ(readFile(file), oldText);
        EXPECT_EQ(fs::status(file).permissions(), mode);
        EXPECT_EQ(listFolder(folder.path()), "Stakari.ini");
        // Without the owner's write bit back, the next round's writeFile could not open the file
        // unless run as root.
        fs::permissions(file, fs::perms::owner_all);
    }
}

// A file system mounted read-only counts as read-only, whoever saves.
TEST_F(ReplaceFile, OnAReadOnlyFileSystemFailsAndChangesNothing)
{
    // The checks are folded into one number, 0 when all three hold and 1 otherwise. A missing
    // status means that the mount could not be made, not that a check failed.
    const auto status = inPrivateMount(folder.path(), {"size=64k", true}, "Stakari.ini", oldText, [this] {
        const bool refused = replaceFile(file, longer) == settings::FileError::readOnly;
        return refused && readFile(file) == oldText && listFolder(folder.path()) == "Stakari.ini" ? 0 : 1;
    });
    if (!status) GTEST_SKIP() << "no private read-only mount here";
    EXPECT_EQ(*status, 0);
}

TEST_F(ReplaceFile, RemovesOnlyTheTemporariesThatDeadSaversOfThisFileLeft)
{
    // A child that has exited and been waited for leaves a process number that belongs to nobody.
    // Before the wait it would be a zombie, whose number still counts as in use.
    const pid_t dead = ::fork();
    // _exit skips the exit handlers and the flushing of output buffers copied from the test
    // process.
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const auto gone = std::to_string(dead), alive = std::to_string(::getppid());
    const std::vector<std::string> leftovers = {".Stakari.ini." + gone + ".0.tmp", ".Stakari.ini." + gone + ".17.tmp"};
    // Apart from the first two, these are near misses of .NAME.PID.NUMBER.tmp: a trailing '~', a
    // counter that is no number, no counter, no leading dot, and a negative process number.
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
    EXPECT_FALSE(replaceFile(file, longer));
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const auto& name : kept) EXPECT_EQ(readFile(folder / name), "keep") << name;
    EXPECT_TRUE(fs::is_directory(folder / (".Stakari.ini." + gone + ".1.tmp")));
    EXPECT_TRUE(fs::is_symlink(folder / (".Stakari.ini." + gone + ".2.tmp")));
}

// Temporaries are never reused: with every name this process may take
// already there, the save is refused and touches none of them.
TEST_F(ReplaceFile, WithEveryTemporaryNameTakenFailsAndChangesNothing)
{
    writeFile(file, oldText);
    // Takes the counters 0 to 99 under this process's own number. The process is alive, so the
    // clean-up of dead savers' files must not free any of them.
    for (int attempt = 0; attempt < 100; ++attempt)
        writeFile(folder / (".Stakari.ini." + std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp"),
                  "taken");
    EXPECT_EQ(replaceFile(file, longer), std::errc::file_exists);
    EXPECT_EQ(readFile(file), oldText);
    EXPECT_EQ(readFile(folder / (".Stakari.ini." + std::to_string(::getpid()) + ".99.tmp")), "taken");
    // The 100 taken names and the settings file itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 101);
}

TEST_F(ReplaceFile, WhereTheFolderIsAFileFails)
{
    writeFile(folder / "plain", oldText);
    EXPECT_EQ(replaceFile(folder / "plain" / "Stakari.ini", longer), std::errc::not_a_directory);
    EXPECT_EQ(readFile(folder / "plain"), oldText);
}

TEST_F(ReplaceFile, OverAFolderFailsAndLeavesTheFolder)
{
    fs::create_directory(file);
    writeFile(file / "inside", oldText);
    // Only that it fails is checked, not with which error.
    EXPECT_TRUE(replaceFile(file, longer));
    EXPECT_EQ(readFile(file / "inside"), oldText);
    EXPECT_EQ(listFolder(folder.path()), "Stakari.ini");
}

TEST(ReadSmallFile, MissingFileIsEmptyAndAnythingElseUnreadable)
{
    ScratchFolder folder;
    std::error_code error;
    // A missing file gives empty text without an error, so the error code alone tells it from a
    // file that could not be read.
    EXPECT_EQ(readSmallFile(folder / "none.ini", error), "");
    EXPECT_FALSE(error);

    writeFile(folder / "a.ini", "[S]\r\nA=1");
    // The bytes come back as they are: "\r\n" is not translated and no line end is added.
    EXPECT_EQ(readSmallFile(folder / "a.ini", error), "[S]\r\nA=1");
    EXPECT_FALSE(error);

    fs::create_directory(folder / "dir.ini");
    EXPECT_EQ(readSmallFile(folder / "dir.ini", error), "");
    EXPECT_EQ(error, settings::FileError::notRegularFile);

    // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes here.
    ASSERT_EQ(::mkfifo((folder / "fifo.ini").c_str(), 0600), 0);  // must not hang
    EXPECT_EQ(readSmallFile(folder / "fifo.ini", error), "");
    EXPECT_EQ(error, settings::FileError::notRegularFile);

    writeFile(folder / "plain", "");
    // Here a parent in the path is a file, which must be reported and not pass for a missing file.
    EXPECT_EQ(readSmallFile(folder / "plain" / "a.ini", error), "");
    EXPECT_EQ(error, std::errc::not_a_directory);
}

// The limit, and a huge sparse file that must not be read at all.
TEST(ReadSmallFile, AFileLongerThanTheLimitIsNotRead)
{
    ScratchFolder folder;
    std::error_code error;
    // Exactly the limit is still read; one byte more, below, gives an error and no text, not a
    // shortened one.
    writeFile(folder / "limit.ini", std::string(settings::kMaxFileBytes, '\n'));
    EXPECT_EQ(readSmallFile(folder / "limit.ini", error).size(), settings::kMaxFileBytes);
    EXPECT_FALSE(error);

    writeFile(folder / "over.ini", std::string(settings::kMaxFileBytes + 1, '\n'));
    EXPECT_EQ(readSmallFile(folder / "over.ini", error), "");
    EXPECT_EQ(error, settings::FileError::tooLarge);

    writeFile(folder / "huge.ini", "");
    fs::resize_file(folder / "huge.ini", 1ULL << 30);  // sparse: 1 GB of nothing
    EXPECT_EQ(readSmallFile(folder / "huge.ini", error), "");
    EXPECT_EQ(error, settings::FileError::tooLarge);
}

}  // namespace
