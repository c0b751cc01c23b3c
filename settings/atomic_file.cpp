#include "settings/atomic_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace settings {
namespace {

namespace fs = std::filesystem;

std::error_code lastError() { return {errno, std::generic_category()}; }

std::error_code writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return lastError();
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

class FileErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "settings file"; }
    std::string message(int condition) const override
    {
        switch (static_cast<FileError>(condition)) {
        case FileError::notRegularFile: return "not a regular file";
        case FileError::tooLarge: return "file too large to be a settings file";
        case FileError::readOnly: return "read-only";
        case FileError::linkIntoMissingFolder: return "it is a link into a folder that does not exist";
        }
        return "unknown error";
    }
};

// Only a regular file of a settings file's size is a settings file: anything
// else in its place (a folder, a device, a FIFO, a huge file) is left alone.
// The size is counted while reading, so that not even a file that grows
// meanwhile is read further than the limit.
std::error_code readRegularFile(int fd, std::string& text)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) return lastError();
    if (!S_ISREG(info.st_mode)) return FileError::notRegularFile;
    char chunk[16384];
    for (;;) {
        const auto got = ::read(fd, chunk, sizeof chunk);
        if (got > 0)
            text.append(chunk, static_cast<std::size_t>(got));
        else if (got == 0)
            return {};
        else if (errno != EINTR)
            return lastError();
        if (text.size() > kMaxFileBytes) return FileError::tooLarge;
    }
}

bool isFolder(const fs::path& folder)
{
    struct stat info {};
    return ::stat(folder.empty() ? "." : folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Where a save must write so that links stay links: `file`, or the end of its
// chain of links, even when nothing exists there yet, as long as the folder
// it would lie in does. A relative link is read from its own folder.
std::error_code followLinks(const fs::path& file, fs::path& target)
{
    target = file;
    for (int hops = 0; hops < 40; ++hops) {  // as many as the system follows in a path
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno != ENOENT) return lastError();
            if (hops == 0) return {};  // no link: the caller makes the missing folders
            if (isFolder(target.parent_path())) return {};
            return FileError::linkIntoMissingFolder;
        }
        if (!S_ISLNK(info.st_mode)) return {};
        std::error_code error;
        const auto pointsTo = fs::read_symlink(target, error);
        if (error) return error;
        target = pointsTo.is_absolute() ? pointsTo : target.parent_path() / pointsTo;
    }
    return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

// Read-only as a player marks a file (chmod u-w) or mounts its file system,
// judged the same for every saver: root, whom permissions do not stop, also
// leaves such a file alone.
bool readOnly(const fs::path& file, const struct stat& info)
{
    if ((info.st_mode & S_IWUSR) == 0) return true;
    struct statvfs system {};
    return ::statvfs(file.c_str(), &system) == 0 && (system.f_flag & ST_RDONLY) != 0;
}

// The temporaries of saves of `target` are named .NAME.PID.N.tmp beside it.
std::string temporaryStem(const fs::path& target) { return "." + target.filename().string() + "."; }

// A fresh file beside `target`, made exclusively so that it can never be a
// file (or a link) that someone else prepared. Returns -1 with errno set.
int createTemporary(const fs::path& target, fs::path& temporary)
{
    const auto stem = temporaryStem(target) + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target.parent_path() / (stem + std::to_string(attempt) + ".tmp");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The new file takes the old one's permissions, and its owner and group
// where the system allows (a failure there leaves them the saver's own).
std::error_code keepOwnerAndMode(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // not ours to give away: the saver's own owner stays
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) return lastError();
    return {};
}

// Makes the rename itself durable. The new file is already in place, so a
// failure here is not a failure of the save.
void syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The process id in `name` when it is the name of one of our temporaries of
// a file whose temporaries begin with `stem`, else 0.
pid_t temporaryOwner(std::string_view name, std::string_view stem)
{
    constexpr std::string_view suffix = ".tmp";
    if (!name.starts_with(stem) || !name.ends_with(suffix)) return 0;
    const auto middle = name.substr(stem.size(), name.size() - stem.size() - suffix.size());  // PID.N
    const auto dot = middle.find('.');
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.size() <= 9 &&
               std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dot == std::string_view::npos || !digits(middle.substr(0, dot)) || !digits(middle.substr(dot + 1))) return 0;
    return static_cast<pid_t>(std::strtol(std::string(middle.substr(0, dot)).c_str(), nullptr, 10));
}

// A save killed half-way leaves its temporary behind. Those of saves of the
// same file whose process is gone are removed; nothing else is touched: not
// other names, not links or folders, not a running saver's (this one's included).
void removeLeftovers(const fs::path& target)
{
    const auto folder = target.parent_path();
    DIR* entries = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!entries) return;
    const auto stem = temporaryStem(target);
    while (const dirent* entry = ::readdir(entries)) {
        const pid_t owner = temporaryOwner(entry->d_name, stem);
        if (owner <= 0 || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
        struct stat info {};
        if (::fstatat(::dirfd(entries), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(::dirfd(entries), entry->d_name, 0);
    }
    ::closedir(entries);
}

}  // namespace

std::error_code make_error_code(FileError error)
{
    static const FileErrorCategory category;
    return {static_cast<int>(error), category};
}

std::string readSmallFile(const fs::path& file, std::error_code& error)
{
    error.clear();
    // Non-blocking, so that a FIFO in the file's place cannot hang the start.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) error = lastError();
        return {};
    }
    std::string text;
    error = readRegularFile(fd, text);
    ::close(fd);
    if (error) text.clear();
    return text;
}

std::error_code replaceFile(const fs::path& file, std::string_view bytes)
{
    fs::path target;
    std::error_code error = followLinks(file, target);
    if (error) return error;

    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) return FileError::notRegularFile;
    // A read-only settings file stays as it is, as on Windows.
    if (existed && readOnly(target, old)) return FileError::readOnly;
    if (existed && ::access(target.c_str(), W_OK) != 0) return lastError();  // another user's file
    // Longer, the file would be refused at every start from then on.
    if (bytes.size() > kMaxFileBytes) return FileError::tooLarge;
    fs::path temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0) return lastError();
    if (existed) error = keepOwnerAndMode(fd, old);
    if (!error) error = writeAll(fd, bytes);
    if (!error && ::fsync(fd) != 0) error = lastError();
    if (::close(fd) != 0 && !error) error = lastError();
    if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) error = lastError();
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    syncFolder(target.parent_path());
    removeLeftovers(target);
    return {};
}

}  // namespace settings
