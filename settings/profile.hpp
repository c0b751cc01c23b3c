#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace settings {

// Why a file is left alone, in words a player understands (message()).
enum class FileError {
    notRegularFile = 1,     // a folder, a device, a FIFO or a socket in the file's place
    tooLarge,               // longer than kMaxFileBytes
    readOnly,               // no write bit for its owner, or on a file system mounted read-only
    linkIntoMissingFolder,  // a link whose target would lie in a folder that does not exist
};
std::error_code make_error_code(FileError error);

// No settings file the game writes comes near this (one from scratch is under
// 1 KB). A larger file is not taken for settings, so that loading and saving
// stay quick and small whatever lies at the path: the worst file still read,
// 64 KiB of bare line ends, costs the game about 2 MB and 50 ms.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} * 1024;

// A private-profile (INI) file held in memory: load it once, read and write
// any number of keys, save it once. It reads a file made by Windows'
// GetPrivateProfileStringA the same way: section and key names match without
// regard to ASCII case; lines end at CR, LF or CRLF; names and values lose
// surrounding blanks and tabs, and a value its matching quotes; a line
// starting with ";" is a comment; the first matching section, and the first
// matching key in it, win. Writing changes only the line of the key written:
// every other byte of the file stays as it was. Texts are bytes, passed
// through unchanged.
class Profile {
public:
    Profile() = default;  // an empty file
    explicit Profile(std::string_view text);

    // The document of `file`; a missing file is an empty one. Any other
    // failure to read, anything but a regular file in the file's place, or a
    // file longer than kMaxFileBytes sets `error` and gives an empty document;
    // no more than kMaxFileBytes + 1 bytes are ever read.
    static Profile load(const std::filesystem::path& file, std::error_code& error);

    // Copies the value of `key` in `section`, or `fallback` when the section
    // or key is absent, into `buffer` with a terminating NUL, cut to
    // buffer.size() - 1 bytes; `fallback` loses its trailing blanks. Returns
    // the number of bytes copied before the NUL. An empty buffer receives
    // nothing.
    std::size_t read(std::string_view section, std::string_view key, std::string_view fallback,
                     std::span<char> buffer) const;

    // Sets `key` in `section` to `value`: an existing key's line becomes
    // key=value in place; a new key goes after the last key of its section, a
    // new section at the end of the file; a new line ends as the nearest
    // line above it with an end (LF when there is none). Names and values must be expressible
    // in the format: no CR or LF; a section name without "]", a key name
    // without "=" that does not start with ";" or "["; no surrounding blanks
    // or tabs, and a value not wrapped in matching quotes.
    void write(std::string_view section, std::string_view key, std::string_view value);

    // The file's bytes.
    std::string text() const;

    // Replaces `file` atomically: the new bytes go to a fresh temporary file
    // in the same folder, flushed to disk and renamed over the old one, which
    // keeps its permissions. Symbolic links are followed, never replaced: the
    // file is written where the last link of a chain points, also when it does
    // not exist yet, provided its folder does. A read-only file (no write bit
    // for its owner, whoever saves, or on a read-only file system), a file the
    // saver may not write and anything but a regular file are not replaced.
    // On any failure the old file stays whole, the temporary is removed, and
    // the error is returned. A successful save also removes the temporaries
    // that earlier saves of the same file left behind when their process died.
    std::error_code save(const std::filesystem::path& file) const;

private:
    struct Line {
        std::string body;
        std::string end;  // "\n", "\r\n", "\r", or empty on a last line without one
    };
    struct Section {
        std::size_t header;  // the index of its "[...]" line
        std::size_t end;     // one past its last line
    };

    std::optional<Section> findSection(std::string_view name) const;
    std::optional<std::size_t> findKey(const Section& section, std::string_view key) const;
    std::string lineEndAbove(std::size_t at) const;
    void insert(std::size_t at, std::string body);  // a new line before index `at`

    std::vector<Line> lines_;
};

}  // namespace settings

template <>
struct std::is_error_code_enum<settings::FileError> : std::true_type {
};
