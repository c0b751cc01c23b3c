#pragma once

// The settings file on disk: read whole with a size limit, replaced whole
// and atomically, never through a link, never when it is read-only.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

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

// The bytes of `file`; a missing file is an empty one. Any other failure to
// read, anything but a regular file in the file's place, or a file longer
// than kMaxFileBytes sets `error` and gives nothing; no more than
// kMaxFileBytes + 1 bytes are ever read.
std::string readSmallFile(const std::filesystem::path& file, std::error_code& error);

// Replaces `file` by `bytes` atomically: they go to a fresh temporary file
// in the same folder, flushed to disk and renamed over the old one, which
// keeps its permissions. Symbolic links are followed, never replaced: the
// file is written where the last link of a chain points, also when it does
// not exist yet, provided its folder does. A read-only file (no write bit
// for its owner, whoever saves, or on a read-only file system), a file the
// saver may not write and anything but a regular file are not replaced,
// nor is any file by more than kMaxFileBytes, which could not be read back.
// On any failure the old file stays whole, the temporary is removed, and
// the error is returned. A successful save also removes the temporaries
// that earlier saves of the same file left behind when their process died.
std::error_code replaceFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace settings

template <>
struct std::is_error_code_enum<settings::FileError> : std::true_type {
};
