// Taking the folder path from the command line.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/text/cmdline.h"

namespace {

struct TailCase {
    UINT codePage;
    std::string raw;
    std::string tail;
};

class TailTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(TailTest, TakesEverythingAfterTheProgramName) {
    CodePageScope cp(GetParam().codePage);
    EXPECT_EQ(CommandLineTail(GetParam().raw), GetParam().tail);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TailTest,
    ::testing::Values(
        TailCase{CP_UTF8, "cobbleby C:\\My Documents", "C:\\My Documents"},
        TailCase{CP_UTF8, "\"C:\\Program Files\\cobbleby.exe\" C:\\WORK", "C:\\WORK"},
        TailCase{CP_UTF8, "cobbleby \"C:\\My Documents\"", "\"C:\\My Documents\""},
        TailCase{CP_UTF8, "cobbleby", ""}, TailCase{CP_UTF8, "", ""},
        TailCase{CP_UTF8, "\"no closing quote C:\\WORK", ""},
        TailCase{CP_UTF8, "\"\" C:\\WORK", "C:\\WORK"},    // an empty quoted name
        TailCase{CP_UTF8, "\"prog\"C:\\WORK", "C:\\WORK"}, // no blank after the quote
        TailCase{CP_UTF8, " C:\\WORK", "C:\\WORK"},        // no program name at all
        TailCase{CP_UTF8, "\tC:\\WORK", "C:\\WORK"},
        TailCase{CP_UTF8, std::string("prog\x01\x02\x1F \x20X", 10), "X"},
        TailCase{CP_UTF8, "prog\nX", "X"},
        TailCase{CP_UTF8, "prog C:\\WORK  ", "C:\\WORK  "}, // trailing blanks stay
        TailCase{CP_UTF8, "prog a  b", "a  b"},             // inner blanks stay
        TailCase{CP_UTF8, "\xC3\xA9prog x", "x"},           // a name byte above 0x7F
        TailCase{CP_SINGLE_BYTE, "\"\x95\x5C\" x", "x"},
        // Double-byte characters inside the quotes are stepped over whole.
        TailCase{932, "\"\x95\x5C\x81\x40\" x", "x"},
        // A lead byte takes the quote after it as its second byte: the name never closes.
        TailCase{932, "\"\x95\" x", ""}));

TEST(CommandLine, RebuiltLinesGiveTheArgumentsJoinedByOneBlank) {
    struct Case {
        std::vector<const char*> args;
        std::string tail;
    } cases[] = {
        {{}, ""},
        {{"/home/me/My", "Documents"}, "/home/me/My Documents"},
        {{"-platform", "x"}, "-platform x"},
        {{"/tmp/x  "}, "/tmp/x  "},
        {{"\"quoted\""}, "\"quoted\""},
        {{"\xff\xfe"}, "\xff\xfe"},
    };
    for (auto& c : cases) {
        std::string raw = RebuildCommandLine("/usr/bin/cob\"bleby", c.args);
        EXPECT_EQ(CommandLineTail(raw), c.tail) << raw;
    }
}

// A program name that ends with a lead byte must not take the closing quote as its second
// byte, or the arguments would vanish into the name and the current directory be scanned.
TEST(CommandLine, ARebuiltNameEndingWithALeadByteStillCloses) {
    const char* const args[] = {"/tmp/x", "y"};
    for (UINT codePage : {932u, 936u, 949u, 950u}) {
        CodePageScope cp(codePage);
        for (const char* program :
             {"/usr/bin/cob\x81", "\x81", "/usr/bin/\x95\x5C\x81\"", "\x81\x81\x81"}) {
            std::string raw = RebuildCommandLine(program, args);
            EXPECT_EQ(CommandLineTail(raw), "/tmp/x y") << codePage << " " << raw;
        }
        // A whole double-byte character at the end stays.
        EXPECT_EQ(RebuildCommandLine("\x95\x5C", {}), "\"\x95\x5C\"");
    }
}

} // namespace

// On Windows a folder handed over in quotes, as Explorer and the shells give a path with a
// blank, is the folder inside them; anything else is the folder exactly.
TEST(CommandLine, OnePairOfQuotesAroundTheTailIsTheFolderInside) {
    struct Case {
        std::string tail, folder;
    } cases[] = {
        {"\"C:\\My Folder\"", "C:\\My Folder"},
        {"\"C:\\My Folder\"  ", "C:\\My Folder"},
        {"\"C:\\My Folder\"\t", "C:\\My Folder"},
        {"\" C:\\x \"", " C:\\x "}, // the blanks inside are the folder's
        {"\"\"", ""},
        {"C:\\My Folder", "C:\\My Folder"},
        {"C:\\My Folder  ", "C:\\My Folder  "}, // trailing blanks of a bare path stay
        {"\"C:\\My Folder", "\"C:\\My Folder"},
        {"C:\\My Folder\"", "C:\\My Folder\""},
        {"\"a\" \"b\"", "\"a\" \"b\""}, // two quoted words are no one folder
        {"\"", "\""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnquotedFolder(c.tail), c.folder) << c.tail;
        std::wstring wide(c.tail.begin(), c.tail.end());
        EXPECT_EQ(UnquotedFolder(wide), std::wstring(c.folder.begin(), c.folder.end())) << c.tail;
    }
}

TEST(CommandLine, AWideLineHasTheSameTail) {
    EXPECT_EQ(CommandLineTail(std::wstring_view(L"\"C:\\Program Files\\c.exe\"  \"C:\\x y\" ")),
              L"\"C:\\x y\" ");
    EXPECT_EQ(CommandLineTail(std::wstring_view(L"c.exe\tC:\\\x65E5\x672C")), L"C:\\\x65E5\x672C");
    EXPECT_EQ(CommandLineTail(std::wstring_view(L"\"no closing quote C:\\x")), L"");
    EXPECT_EQ(CommandLineTail(std::wstring_view(L"c.exe")), L"");
}
