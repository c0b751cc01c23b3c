// Fuzzes the INI document: arbitrary bytes are taken as an INI file, its
// keys (and a few the game uses) are read and written back, and after every
// step the document must still say what was written and keep every line it
// was not told to change.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini.hpp"
#include "settings/number.hpp"

namespace {

using settings::IniDocument;

void require(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

struct Line {
    std::string body, end;
    bool operator==(const Line&) const = default;
};

// The file's lines as the format splits them: at CR, LF or CRLF.
std::vector<Line> splitLines(std::string_view text)
{
    std::vector<Line> lines;
    while (!text.empty()) {
        std::size_t stop = 0;
        while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n') ++stop;
        std::size_t endSize = stop == text.size() ? 0 : 1;
        if (endSize && text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n') endSize = 2;
        lines.push_back({std::string(text.substr(0, stop)), std::string(text.substr(stop, endSize))});
        text.remove_prefix(stop + endSize);
    }
    return lines;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Names the format can hold: no line breaks, no "]" in a section name, no
// "=" in a key, which must not start a comment or a header; no blanks or
// tabs around either.
std::string sectionName(std::string_view raw)
{
    std::string name;
    for (char c : raw)
        if (c != '\r' && c != '\n' && c != ']') name += c;
    return std::string(trimmed(name));
}

std::string keyName(std::string_view raw)
{
    std::string name;
    for (char c : raw)
        if (c != '\r' && c != '\n' && c != '=') name += c;
    name = std::string(trimmed(name));
    if (!name.empty() && (name.front() == ';' || name.front() == '[')) name.insert(0, "k");
    return name;
}

struct Target {
    std::string section, key;
};

// The sections and keys the file seems to hold, by a rough reading of its
// lines, and the keys the game itself uses.
std::vector<Target> targetsOf(std::string_view text)
{
    std::vector<Target> targets = {{"Settings", "Colors"}, {"Settings", "Lang"}, {"Records Table 3", "10"}};
    std::string section;
    for (const auto& line : splitLines(text)) {
        const auto body = trimmed(line.body);
        if (body.starts_with('['))
            section = sectionName(body.substr(1, body.find(']') - 1));
        else if (const auto equals = body.find('='); equals != std::string_view::npos)
            targets.push_back({section, keyName(body.substr(0, equals))});
        if (targets.size() == 12) break;
    }
    return targets;
}

std::string readKey(const IniDocument& doc, const std::string& section, const std::string& key)
{
    return doc.read(section, key, "");
}

// A value is one line's, and reads as a number.
void checkRead(const IniDocument& doc, const Target& target)
{
    const std::string value = readKey(doc, target.section, target.key);
    require(value.find_first_of("\r\n") == std::string::npos, "a value lies within one line");
    require(!std::isnan(settings::val(value)), "a stored number is never NaN");
}

// After writing `key=value` into `section`, the new file is the old one with
// one key's line changed in place, one line inserted, or a section appended;
// only an unended last line may have gained its line end.
void checkOnlyTheKeyChanged(const std::vector<Line>& before, const std::vector<Line>& after, const std::string& section,
                            const std::string& key, const std::string& value)
{
    const auto same = [&](std::size_t i, const Line& line) {
        return before[i].body == line.body &&
               (before[i].end == line.end || (i + 1 == before.size() && before[i].end.empty()));
    };
    const std::string entry = key + "=" + value;
    if (after.size() == before.size()) {
        std::size_t changed = 0;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (!(before[i] == after[i])) {
                ++changed;
                require(before[i].end == after[i].end && after[i].body.ends_with("=" + value),
                        "a key replaced in place keeps its line end and takes the value");
            }
        require(changed <= 1, "a write in place changes one line at most");
    } else if (after.size() == before.size() + 1) {
        std::size_t at = 0;
        while (at < before.size() && same(at, after[at])) ++at;
        require(after[at].body == entry, "a new key's line is key=value");
        for (std::size_t i = at; i < before.size(); ++i)
            require(same(i, after[i + 1]), "lines after a new key are kept");
    } else {
        require(after.size() == before.size() + 2, "a write adds two lines at most");
        for (std::size_t i = 0; i < before.size(); ++i)
            require(same(i, after[i]), "a new section leaves the file before it");
        require(after[before.size()].body == "[" + section + "]" && after.back().body == entry,
                "a new section is its header and key=value");
    }
}

const char* const values[] = {"", "5", "Ubo,150000", "a = b", "\"q", "x  y", "'q\"", "30.0e0"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    IniDocument doc(text);
    require(doc.text() == text, "a document gives back the bytes it was made from");
    static_cast<void>(settings::val(text));

    const auto targets = targetsOf(text);
    for (const auto& target : targets) checkRead(doc, target);

    std::size_t round = size;
    for (const auto& target : targets) {
        // The key itself, a new key in its section, or a new section: one of
        // the three in turn, so that each input runs quickly.
        const Target writes[] = {target, {target.section, target.key + "x"}, {target.section + "x", target.key}};
        const auto& [section, key] = writes[round % std::size(writes)];
        const std::string value = values[round++ % std::size(values)];
        const Target other = targets[round % targets.size()];
        const bool sameKey = upper(other.section) == upper(section) && upper(other.key) == upper(key);
        const std::string otherBefore = readKey(doc, other.section, other.key);
        const auto before = splitLines(doc.text());

        doc.write(section, key, value);
        const std::string written = doc.text();
        require(readKey(doc, section, key) == value, "a written key reads back its value");
        require(readKey(doc, upper(section), upper(key)) == value, "names match without regard to case");
        require(readKey(IniDocument(written), section, key) == value, "the saved text reads back the value");
        require(sameKey || readKey(doc, other.section, other.key) == otherBefore, "other keys keep their values");
        checkOnlyTheKeyChanged(before, splitLines(written), section, key, value);

        doc.write(section, key, value);
        require(doc.text() == written, "writing the same value again changes nothing");
    }
    return 0;
}
