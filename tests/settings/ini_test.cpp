// The private-profile (INI) document: reading keys the way Windows reads
// them, writing keys without disturbing the rest of the file.

#include "settings/ini.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using settings::IniDocument;
using namespace std::string_literals;

std::string readKey(const IniDocument& document, std::string_view section, std::string_view key,
                    std::string_view fallback = "(absent)")
{
    return document.read(section, key, fallback);
}

struct ReadCase {
    const char* file;
    const char* key;  // in section "S"
    const char* value;
};

TEST(IniRead, FollowsTheWindowsRules)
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
    for (const auto& [file, key, value] : cases) EXPECT_EQ(readKey(IniDocument(file), "S", key), value) << file;
}

TEST(IniRead, GivesTheWholeValueAndTheFallbackWithoutTrailingBlanks)
{
    const std::string longValue(70000, 'v');
    EXPECT_EQ(readKey(IniDocument("[S]\nA=" + longValue + "\n"), "S", "A"), longValue);
    EXPECT_EQ(readKey(IniDocument("[S]\nA=a\0b \n"s), "S", "A"), "a\0b"s);
    const IniDocument empty;
    EXPECT_EQ(readKey(empty, "S", "A", "  dflt   "), "  dflt");
    EXPECT_EQ(readKey(empty, "S", "A", "dflt\t "), "dflt\t");
    EXPECT_EQ(readKey(empty, "S", "A", ""), "");
}

TEST(IniText, GivesBackEveryByteItWasMadeFrom)
{
    const std::string odd = "; \xE9t\xE9\r\n[S]\rA = 1 \n\n\r\r\n  \t\nB\0C=2\n[x"s;
    EXPECT_EQ(IniDocument(odd).text(), odd);
}

struct WriteCase {
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST(IniWrite, ChangesOnlyWhatItMust)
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
        IniDocument profile(before);
        profile.write(section, key, value);
        EXPECT_EQ(profile.text(), after) << before;
        EXPECT_EQ(readKey(profile, section, key), value) << before;
    }
}

}  // namespace
