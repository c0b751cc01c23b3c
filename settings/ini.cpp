#include "settings/ini.hpp"

#include <algorithm>

namespace settings {
namespace {

std::string_view trim(std::string_view text)
{
    constexpr std::string_view blanks = " \t";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string_view unquote(std::string_view value)
{
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// ASCII only: bytes of the ANSI code page above 127 must match exactly.
bool sameName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return lower(x) == lower(y); });
}

// What one line says. A line that is neither a section header nor a
// name=value entry (comments, blank lines, stray text) is kept but ignored.
struct Parsed {
    enum Kind { Other, Header, Entry } kind = Other;
    std::string_view name;
    std::string_view value;
};

Parsed parse(std::string_view body)
{
    const auto text = trim(body);
    if (text.starts_with('[')) {
        const auto inner = text.substr(1);
        return {Parsed::Header, trim(inner.substr(0, inner.find(']'))), {}};
    }
    const auto equals = text.find('=');
    if (text.starts_with(';') || equals == std::string_view::npos) return {};
    return {Parsed::Entry, trim(text.substr(0, equals)), unquote(trim(text.substr(equals + 1)))};
}

}  // namespace

IniDocument::IniDocument(std::string_view text)
{
    while (!text.empty()) {
        const auto stop = std::min(text.find_first_of("\r\n"), text.size());
        const std::size_t endSize = stop == text.size() ? 0 : text.substr(stop, 2) == "\r\n" ? 2 : 1;
        lines_.push_back({std::string(text.substr(0, stop)), std::string(text.substr(stop, endSize))});
        text.remove_prefix(stop + endSize);
    }
}

std::optional<IniDocument::Section> IniDocument::findSection(std::string_view name) const
{
    const auto isHeader = [this](std::size_t i) { return parse(lines_[i].body).kind == Parsed::Header; };
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto line = parse(lines_[i].body);
        if (line.kind != Parsed::Header || !sameName(line.name, name)) continue;
        auto end = i + 1;
        while (end < lines_.size() && !isHeader(end)) ++end;
        return Section{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::findKey(const Section& section, std::string_view key) const
{
    for (auto i = section.header + 1; i < section.end; ++i) {
        const auto line = parse(lines_[i].body);
        if (line.kind == Parsed::Entry && sameName(line.name, key)) return i;
    }
    return std::nullopt;
}

std::string IniDocument::read(std::string_view section, std::string_view key, std::string_view fallback) const
{
    if (const auto found = findSection(section))
        if (const auto line = findKey(*found, key)) return std::string(parse(lines_[*line].body).value);
    return std::string(fallback.substr(0, fallback.find_last_not_of(' ') + 1));
}

void IniDocument::write(std::string_view section, std::string_view key, std::string_view value)
{
    const auto found = findSection(section);
    if (!found) {
        insert(lines_.size(), "[" + std::string(section) + "]");
        insert(lines_.size(), std::string(key) + "=" + std::string(value));
        return;
    }
    if (const auto line = findKey(*found, key)) {
        // The file's own spelling of the name stays.
        auto& body = lines_[*line].body;
        body = std::string(parse(body).name) + "=" + std::string(value);
        return;
    }
    auto last = found->header;
    for (auto i = last + 1; i < found->end; ++i)
        if (parse(lines_[i].body).kind == Parsed::Entry) last = i;
    insert(last + 1, std::string(key) + "=" + std::string(value));
}

// A new line ends as the nearest line above it that has an end (LF when
// none has): the file's own style, and in a file of mixed line ends a lone
// CR is never put before an LF that would join it into one CRLF.
std::string IniDocument::lineEndAbove(std::size_t at) const
{
    for (auto i = at; i-- > 0;)
        if (!lines_[i].end.empty()) return lines_[i].end;
    return "\n";
}

void IniDocument::insert(std::size_t at, std::string body)
{
    if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = lineEndAbove(at - 1);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(body), lineEndAbove(at)});
}

std::string IniDocument::text() const
{
    std::string text;
    for (const auto& line : lines_) text.append(line.body).append(line.end);
    return text;
}

}  // namespace settings
