// Strings, code pages, joining and decimal formatting.

#include <cerrno>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "fixture.h"
#include "platform/files/wildcard.h"
#include "platform/text/codepage.h"
#include "platform/text/cstring.h"
#include "platform/text/cstringlist.h"
#include "platform/text/itoa.h"
#include "platform/text/makepath.h"
#include "platform/text/textconv.h"

namespace {

// Runs the text layer on short literal inputs: path joining, finding characters in multi-byte code
// pages, conversion to UTF-8, number formatting, the string and string list classes, and wildcard
// matching. The table-driven tests take one struct of input and expected result per case. Wherever
// bytes must be split into characters, a code page is selected first, because the same two bytes
// can be one character in one page and two in another. Expected values are written as raw byte
// escapes, so they do not depend on the encoding of the source.
struct JoinCase {
    UINT codePage;
    const char* dir;
    const char* name;
    const char* expected;
};

class JoinTest : public ::testing::TestWithParam<JoinCase> {};

// The walker joins a name onto its folder with a '\\' where NeedsSeparator says one is needed.
TEST_P(JoinTest, JoinsWithOneSeparatorFoundCharacterWise) {
    const JoinCase& c = GetParam();
    CodePageScope cp(c.codePage);
    std::string joined = std::string(c.dir) + (NeedsSeparator(c.dir) ? "\\" : "") + c.name;
    EXPECT_EQ(joined, c.expected);
}

// An empty directory must get no separator, or "*.*" would turn into "\*.*" and leave the current
// directory. A final '/' is accepted as a separator, but the one that gets added is '\', so
// "/home/é" and "a" give a path with both kinds.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinTest,
    ::testing::Values(
        JoinCase{CP_UTF8, "", "*.*", "*.*"},         // the current directory
        JoinCase{CP_UTF8, "C:\\", "*.*", "C:\\*.*"}, // no doubled separator
        JoinCase{CP_UTF8, "/tmp/", "x", "/tmp/x"},   // '/' counts too
        JoinCase{CP_UTF8, "C:", "*.*", "C:\\*.*"},   // a bare drive gets one
        JoinCase{CP_UTF8, "C:\\WORK", "LETTERS", "C:\\WORK\\LETTERS"},
        JoinCase{CP_UTF8, "/home/\xC3\xA9", "a", "/home/\xC3\xA9\\a"},
        // Shift_JIS 0x95 0x5C is one character whose second byte is '\'.
        JoinCase{932, "C:\\\x95\x5C", "*.*", "C:\\\x95\x5C\\*.*"},
        // GBK 0x81 0x5C likewise.
        JoinCase{936, "D:\\\x81\x5C", "*.*", "D:\\\x81\x5C\\*.*"},
        JoinCase{949, "D:\\\x81\x5C", "a", "D:\\\x81\x5C\\a"},
        JoinCase{950, "D:\\\xA4\x5C", "a", "D:\\\xA4\x5C\\a"},
        // In a single-byte code page the same byte is a separator.
        JoinCase{CP_SINGLE_BYTE, "C:\\\x95\x5C", "*.*", "C:\\\x95\x5C*.*"},
        // Shift_JIS half-width katakana are single bytes: 0xB1 then '\' ends with '\'.
        JoinCase{932, "C:\\\xB1\\", "a", "C:\\\xB1\\a"}));

// Offsets count bytes, and npos stands for no such character. Two double-byte characters in a row
// have their last one at offset 2 and no backslash, although two bytes equal one.
struct CharCase {
    UINT codePage;
    const char* text;
    std::size_t lastChar;  // offset of the last character
    std::size_t lastSlash; // offset of the last single-byte '\'
};

class CharTest : public ::testing::TestWithParam<CharCase> {};

// Both functions must agree on where characters begin. For 0x81 0x5C '\' in code page 936, bytes 0
// and 1 are one character, so the last character and the last backslash are both at offset 2.
TEST_P(CharTest, FindsCharactersNotBytes) {
    const CharCase& c = GetParam();
    CodePageScope cp(c.codePage);
    EXPECT_EQ(LastCharOffset(c.text), c.lastChar);
    EXPECT_EQ(FindLastSingleByteChar(c.text, '\\'), c.lastSlash);
}

constexpr auto npos = std::string_view::npos;

// In a cut UTF-8 sequence each byte stands as its own character: the whole euro sign starts at
// offset 2, but with its third byte gone the last character is the lone 0x82 at offset 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharTest,
    ::testing::Values(CharCase{CP_UTF8, "", npos, npos}, CharCase{CP_UTF8, "a\\b", 2, 1},
                      CharCase{CP_UTF8, "a\\\xE2\x82\xAC", 2, 1}, // euro sign, 3 bytes
                      CharCase{CP_UTF8, "a\\\xE2\x82", 3, 1},     // cut sequence: 2 bytes
                      CharCase{932, "C:\\\x95\x5C", 3, 2},
                      CharCase{932, "\x95\x5C\x95\x5C", 2, npos},
                      CharCase{932, "x\x95", 1, npos}, // lead byte at the end
                      CharCase{936, "\x81\x5C\\", 2, 2}, CharCase{949, "\xB0\x5C", 0, npos},
                      CharCase{950, "\xA4\x5C", 0, npos},
                      CharCase{CP_SINGLE_BYTE, "\x95\x5C", 1, 1}));

// The test changes the selected code page itself, so the scope is taken before anything else.
TEST(CodePage, LocaleSelection) {
    CodePageScope restore(CP_UTF8);
    // LC_ALL takes precedence over the other locale variables, so whatever they hold cannot alter
    // the outcome.
    setenv("LC_ALL", "C", 1);
    SelectCodePageFromLocale();
    EXPECT_EQ(GetSelectedCodePage(), CP_UTF8); // plain ASCII names are read as UTF-8
    SelectCodePage(932);
    // The return value is the code page that was selected before the call.
    EXPECT_EQ(SelectCodePage(CP_UTF8), 932u);
    unsetenv("LC_ALL");
}

TEST(TextConversion, UndecodableBytesBecomeReplacementCharacters) {
    {
        CodePageScope cp(CP_UTF8);
        // The literal is split because 'b' is a hex digit: written together, the escape would
        // swallow it.
        EXPECT_EQ(AnsiToUtf8("a\xFF"
                             "b"),
                  "a\xEF\xBF\xBD"
                  "b");
        EXPECT_EQ(AnsiToUtf8("\xC3\xA9"), "\xC3\xA9");
        // These three bytes encode a surrogate, which UTF-8 does not allow; each byte gives its
        // own replacement character.
        EXPECT_EQ(AnsiToUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    }
    {
        CodePageScope cp(932);
        EXPECT_EQ(AnsiToUtf8("\x95\x5C"), "\xE8\xA1\xA8"); // U+8868
    }
}

struct ItoaCase {
    long long value;
    const char* expected;
};

class ItoaTest : public ::testing::TestWithParam<ItoaCase> {};

// The longest case, LLONG_MIN, takes 20 characters and a NUL, which fits the 24 bytes.
TEST_P(ItoaTest, FormatsDecimal) {
    char buffer[24];
    EXPECT_STREQ(_i64toa(GetParam().value, buffer, 10), GetParam().expected);
    // Values outside int are left out, as the cast would change them: 5368709120 would become
    // 1073741824.
    if (GetParam().value >= INT_MIN && GetParam().value <= INT_MAX) {
        EXPECT_STREQ(_itoa(static_cast<int>(GetParam().value), buffer, 10), GetParam().expected);
    }
}

// The two minimum values matter because their positive counterparts do not fit the same type, so a
// formatter that just negates its input fails on them.
INSTANTIATE_TEST_SUITE_P(Cases, ItoaTest,
                         ::testing::Values(ItoaCase{0, "0"}, ItoaCase{7, "7"}, ItoaCase{-1, "-1"},
                                           ItoaCase{3000, "3000"}, ItoaCase{INT_MAX, "2147483647"},
                                           ItoaCase{INT_MIN, "-2147483648"},
                                           ItoaCase{5368709120LL, "5368709120"},
                                           ItoaCase{LLONG_MAX, "9223372036854775807"},
                                           ItoaCase{LLONG_MIN, "-9223372036854775808"}));

TEST(Itoa, OtherRadixes) {
    char buffer[40];
    EXPECT_STREQ(_itoa(255, buffer, 16), "ff");
    // Outside radix 10 a negative number has no sign; its 32-bit pattern is written instead.
    EXPECT_STREQ(_itoa(-1, buffer, 16), "ffffffff");
    EXPECT_STREQ(_itoa(5, buffer, 2), "101");
    // A radix below 2 leaves an empty string.
    EXPECT_STREQ(_itoa(5, buffer, 1), "");
}

TEST(CStringTest, BasicOperations) {
    CString s("C:\\WORK");
    s += '\\';
    s += "LETTERS";
    EXPECT_EQ(s, "C:\\WORK\\LETTERS");
    EXPECT_EQ(s.GetLength(), 15);
    EXPECT_EQ(s.Mid(8), "LETTERS");
    EXPECT_EQ(s.Mid(99), "");
    CString copy = s;
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(copy, "C:\\WORK\\LETTERS");
    CString withNul("a\0b", 3);
    EXPECT_EQ(withNul.GetLength(), 3);
}

TEST(CStringListTest, HeadInsertionReversesAndRemoveAllEmptiesAcrossBlocks) {
    CStringList list(10);
    for (int i = 0; i < 25; ++i)
        list.AddHead(std::to_string(i).c_str());
    EXPECT_EQ(list.GetCount(), 25);
    POSITION pos = list.GetHeadPosition();
    for (int i = 24; i >= 0; --i) {
        ASSERT_NE(pos, nullptr);
        EXPECT_EQ(list.GetNext(pos), std::to_string(i).c_str());
    }
    EXPECT_EQ(pos, nullptr);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    // The list is whole again after it was emptied.
    list.AddHead("a");
    list.AddHead("b");
    pos = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(pos), "b");
    EXPECT_EQ(list.GetNext(pos), "a");
    EXPECT_EQ(pos, nullptr);
}

// glibc's CP949 steps over an unassigned pair before refusing it: the conversion must neither
// read past the text nor drop the character that follows.
TEST(TextConversion, ARefusedPairTheConverterStepsOverEndsOrKeepsWhatFollows) {
    CodePageScope cp(949);
    std::string pair = "\xA2\xE8";
    std::string shown = AnsiToUtf8(pair);
    EXPECT_TRUE(shown.starts_with("\xEF\xBF\xBD")) << shown;
    // Six bytes are two replacement characters. One or two are both accepted, so the checks below
    // compare with this result and not with a fixed text.
    EXPECT_LE(shown.size(), 6u) << shown;
    std::string followed = AnsiToUtf8(pair + "X");
    EXPECT_EQ(followed, shown + "X");
    EXPECT_EQ(AnsiToUtf8("a" + pair), "a" + shown);
}

// The trailing ".*" of a pattern, and a dot in a name, are characters of their own: a trail
// byte equal to '.' is neither.
TEST(Patterns, ADotStarAndADotAreFoundCharacterWise) {
    CodePageScope cp(932);
    EXPECT_FALSE(MatchesPattern("\x81.*", "\x81"));
    // The name has no dot of its own, yet "a*.*" accepts it: the trailing ".*" does not demand a
    // dot.
    EXPECT_TRUE(MatchesPattern("a*.*", "a\x81."));
}

} // namespace
