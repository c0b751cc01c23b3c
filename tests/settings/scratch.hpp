#pragma once

// Helpers for tests that touch real files: a private folder per test, whole
// files read and written as bytes, and ways to make a save fail for real.

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace settings_test {

// A fresh folder under the system's temporary folder, removed with all it
// holds (made writable again first) when the test ends.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& file, const std::string& bytes);
std::string readFile(const std::filesystem::path& file);
// The names in a folder, sorted.
std::string listFolder(const std::filesystem::path& folder);

// Permissions do not stop root; tests of a read-only folder need another user.
bool runningAsRoot();

// Runs `body` in a child process that sees `folder` as a fresh file system
// (tmpfs with the mount options given, in a private mount namespace, with a
// user namespace when not root) holding `name` with `bytes`, and remounted
// read-only when `readOnly`. Returns the exit status of `body`, or nullopt
// when the system allows no private mount.
struct PrivateMount {
    std::string options;  // e.g. "size=4k"
    bool readOnly = false;
};
std::optional<int> inPrivateMount(const std::filesystem::path& folder, const PrivateMount& mount,
                                  const std::string& name, const std::string& bytes, const std::function<int()>& body);

// While it lives, no file of this process may grow beyond `bytes`: a write
// past the limit stops short and then fails with EFBIG, as on a full disk.
// SIGXFSZ is ignored meanwhile so that the failure is reported, not fatal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// Sets (or, given nullopt, removes) an environment variable for the life of
// the object.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value);
    ~EnvVar();
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace settings_test
