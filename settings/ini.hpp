#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

// A private-profile (INI) file's text held in memory: read and write any
// number of keys, then take its bytes. It reads a file made by Windows'
// GetPrivateProfileStringA the same way: section and key names match without
// regard to ASCII case; lines end at CR, LF or CRLF; names and values lose
// surrounding blanks and tabs, and a value its matching quotes; a line
// starting with ";" is a comment; the first matching section, and the first
// matching key in it, win. Writing changes only the line of the key written:
// every other byte of the file stays as it was. Texts are bytes, passed
// through unchanged.
class IniDocument {
public:
    IniDocument() = default;  // an empty file
    explicit IniDocument(std::string_view text);

    // The value of `key` in `section`, or `fallback` when the section or key
    // is absent; `fallback` loses its trailing blanks, as Windows gives it.
    std::string read(std::string_view section, std::string_view key, std::string_view fallback) const;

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
