/*
 * Gives file tests a disposable folder, plain byte reads and writes, and real causes of failure.
 * The classes set something up in their constructor and undo it in their destructor, so a test
 * bounds the effect with a scope. The private mount works in a forked child instead: the child
 * enters its own namespaces, mounts a tmpfs over the folder and runs the body there, and the
 * parent learns the outcome from the exit status alone.
 */
#include "scratch.hpp"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace settings_test {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder()
{
    // mkdtemp writes the final name over the six X's in place, so the pattern has to be a writable
    // string, and afterwards it holds the path.
    std::string pattern = (fs::temp_directory_path() / "stakari-settings-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // The iterator opens a subfolder only when it is incremented, so adding the owner's rights
    // first lets it enter a folder that a test had closed. Removing a file needs write access to
    // its folder, not to the file, so folders are enough.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        if (it->is_directory(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void writeFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    // An empty file and one that cannot be opened both come out as "".
    all << in.rdbuf();
    return all.str();
}

std::string listFolder(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    std::string list;
    for (const auto& name : names) list += (list.empty() ? "" : " ") + name;
    return list;
}

bool runningAsRoot() { return ::geteuid() == 0; }

namespace {

// Reserved exit status: a body that returned 77 would be taken for a failed mount.
constexpr int kNoPrivateMount = 77;

bool writeProc(const char* file, const std::string& text)
{
    std::ofstream out(file);
    out << text;
    return static_cast<bool>(out.flush());
}

// In the child: a private namespace where `folder` is a fresh tmpfs.
bool mountPrivate(const fs::path& folder, const PrivateMount& mount, const std::string& name, const std::string& bytes)
{
    // The ids are read before unshare, because in a new user namespace they read as the overflow
    // id until the maps are written.
    const auto uid = ::geteuid();
    const auto gid = ::getegid();
    if (uid != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        // The kernel lets an unprivileged process write gid_map only after setgroups is denied.
        // Each map has one entry: id 0 inside is the caller's id outside.
        if (!writeProc("/proc/self/setgroups", "deny") ||
            !writeProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    // Without this the tmpfs could propagate to the parent's mount namespace.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const auto options = "mode=0700," + mount.options;
    if (::mount("stakari-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
    writeFile(folder / name, bytes);
    // Read-only comes last, since the file must be written first.
    return !mount.readOnly || ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace

std::optional<int> inPrivateMount(const fs::path& folder, const PrivateMount& mount, const std::string& name,
                                  const std::string& bytes, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child == 0) ::_exit(mountPrivate(folder, mount, name, bytes) ? body() : kNoPrivateMount);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == kNoPrivateMount) return std::nullopt;
    return WEXITSTATUS(status);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops; with the hard limit kept, the destructor may raise it again.
    const rlimit limit{bytes, old_.rlim_max};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot limit the file size");
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}

EnvVar::EnvVar(const char* name, std::optional<std::string> value) : name_(name)
{
    // Copied at once, as setenv may invalidate the pointer that getenv gave.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

EnvVar::~EnvVar()
{
    if (old_)
        ::setenv(name_.c_str(), old_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

}  // namespace settings_test
