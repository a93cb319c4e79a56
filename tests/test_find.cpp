// The find service on real folders.

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include "fixture.h"
#include "platform/files/find.h"
#include "platform/files/wildcard.h"

namespace {

struct Seen {
    DWORD attributes;
    std::int64_t size;
};

// Every entry the service yields for a search string, by name.
std::map<std::string, Seen> List(const std::string& search) {
    std::map<std::string, Seen> seen;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(search.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return seen;
    do {
        std::int64_t size =
            (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        EXPECT_TRUE(seen.emplace(data.cFileName, Seen{data.dwFileAttributes, size}).second);
    } while (FindNextFileA(h, &data));
    EXPECT_TRUE(FindClose(h));
    return seen;
}

bool IsDir(const Seen& s) {
    return (s.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

TEST(FindService, ReportsEveryKindOfEntryWithoutFollowingOrOpening) {
    TempTree t;
    t.File("plain", 1234);
    t.File("big", 5LL << 30);
    t.File(".hidden", 7);
    t.Dir("sub");
    t.Dir(".cache");
    t.Link("sub", "to-sub");
    t.Link("nowhere", "dangling");
    t.Link("self", "self");
    ASSERT_EQ(mkfifo((t / "fifo").c_str(), 0600), 0);

    auto seen = List(t / "*.*");
    ASSERT_EQ(seen.size(), 11u);
    EXPECT_TRUE(IsDir(seen["."]));
    EXPECT_TRUE(IsDir(seen[".."]));
    EXPECT_TRUE(IsDir(seen["sub"]));
    EXPECT_EQ(seen["sub"].size, 0);
    EXPECT_TRUE(IsDir(seen[".cache"]));
    EXPECT_EQ(seen["plain"].size, 1234);
    EXPECT_EQ(seen["big"].size, 5LL << 30); // both halves of the size
    EXPECT_EQ(seen[".hidden"].size, 7);
    // Links are entries of their own, with the length of their target as size.
    EXPECT_FALSE(IsDir(seen["to-sub"]));
    EXPECT_EQ(seen["to-sub"].size, 3);
    EXPECT_EQ(seen["dangling"].size, 7);
    EXPECT_EQ(seen["self"].size, 4);
    EXPECT_FALSE(IsDir(seen["fifo"])); // a FIFO is listed, never opened, so nothing blocks
    EXPECT_EQ(seen["fifo"].size, 0);
}

TEST(FindService, ASocketIsAFileEntry) {
    TempTree t;
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string path = t / "sock";
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::copy(path.begin(), path.end(), addr.sun_path);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    auto seen = List(t / "*.*");
    close(s);
    ASSERT_EQ(seen.count("sock"), 1u);
    EXPECT_FALSE(IsDir(seen["sock"]));
}

TEST(FindService, BackslashesSeparateFolders) {
    TempTree t;
    t.File("a/b/file", 10);
    auto seen = List(t.str() + "\\a\\b\\*.*");
    EXPECT_EQ(seen.count("file"), 1u);
    auto mixed = List(t.str() + "/a\\b/*.*");
    EXPECT_EQ(mixed.count("file"), 1u);
}

TEST(FindService, AnEmptyFolderIsTheCurrentDirectory) {
    TempTree t;
    t.File("here", 1);
    std::map<std::string, Seen> seen;
    {
        CurrentDirectoryScope cwd(t.str());
        ASSERT_TRUE(cwd.Entered());
        seen = List("*.*");
    }
    EXPECT_EQ(seen.count("here"), 1u);
}

TEST(FindService, MissingFoldersFilesAndEmptyPatternsFail) {
    TempTree t;
    t.File("file", 1);
    WIN32_FIND_DATAA data;
    for (std::string search : {t / "missing/*.*", t / "file/*.*", t.str() + "/", std::string()}) {
        EXPECT_EQ(FindFirstFileA(search.c_str(), &data), INVALID_HANDLE_VALUE) << search;
    }
    EXPECT_EQ(FindFirstFileA(nullptr, &data), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindNextFileA(INVALID_HANDLE_VALUE, &data));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
    EXPECT_EQ(OpenEnumerationCount(), 0);
}

TEST(FindService, ANamedFileIsFoundByItsName) {
    TempTree t;
    t.File("one.txt", 3);
    t.File("two.txt", 4);
    auto seen = List(t / "one.txt");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen["one.txt"].size, 3);
    EXPECT_TRUE(List(t / "three.txt").empty());
}

TEST(FindService, AFolderWhoseEnumerationIsOpenIsRefused) {
    TempTree t;
    t.Dir("a");
    WIN32_FIND_DATAA data;
    HANDLE outer = FindFirstFileA((t / "*.*").c_str(), &data);
    ASSERT_NE(outer, INVALID_HANDLE_VALUE);
    // The same folder by another spelling, and through a link, closes a cycle.
    t.Link(t.str(), "a/up");
    EXPECT_EQ(FindFirstFileA((t / "a/../*.*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA((t / "a/up/*.*").c_str(), &data), INVALID_HANDLE_VALUE);
    HANDLE inner = FindFirstFileA((t / "a/*.*").c_str(), &data);
    EXPECT_NE(inner, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FindClose(inner));
    EXPECT_TRUE(FindClose(outer));
    EXPECT_FALSE(List(t / "a/../*.*").empty());
}

// "." and ".." are entries like any other, and a search may name them just after its parent
// returned them; the folders they lead to are open already, so the search is refused.
TEST(FindService, DotAndDotDotJustReturnedAreRefusedWhileTheirFoldersAreOpen) {
    TempTree t;
    t.Dir("a");
    WIN32_FIND_DATAA data;
    auto advanceTo = [&](HANDLE h, std::string_view name) {
        while (name != data.cFileName) {
            if (!FindNextFileA(h, &data))
                return false;
        }
        return true;
    };
    HANDLE outer = FindFirstFileA((t / "*.*").c_str(), &data);
    ASSERT_NE(outer, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(advanceTo(outer, "a"));
    HANDLE inner = FindFirstFileA((t / "a/*.*").c_str(), &data);
    ASSERT_NE(inner, INVALID_HANDLE_VALUE);
    WIN32_FIND_DATAA probe;
    ASSERT_TRUE(advanceTo(inner, "."));
    EXPECT_EQ(FindFirstFileA((t / "a/./*.*").c_str(), &probe), INVALID_HANDLE_VALUE);
    ASSERT_TRUE(FindClose(inner));
    inner = FindFirstFileA((t / "a/*.*").c_str(), &data);
    ASSERT_NE(inner, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(advanceTo(inner, ".."));
    EXPECT_EQ(FindFirstFileA((t / "a/../*.*").c_str(), &probe), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FindClose(inner));
    EXPECT_TRUE(FindClose(outer));
    EXPECT_EQ(OpenEnumerationCount(), 0);
}

TEST(FindService, OpenAndCloseLeaveTheDescriptorsAsTheyWere) {
    TempTree t;
    t.File("a/b", 1);
    int before = DescriptorsAfterWalks();
    for (int i = 0; i < 100; ++i)
        List(t / "*.*");
    EXPECT_EQ(DescriptorsAfterWalks(), before);
}

// A name's length is read off the end of its directory record, which is padded to a multiple
// of 8 bytes: every length, on both sides of each padding boundary, comes back whole.
TEST(FindService, NamesOfEveryLengthComeBackWhole) {
    TempTree t;
    std::vector<std::string> names;
    for (std::size_t n = 1; n <= 255; ++n) {
        names.push_back(std::string(n, static_cast<char>('a' + n % 26)));
        t.File(names.back(), static_cast<std::int64_t>(n));
    }
    auto seen = List(t / "*.*");
    EXPECT_EQ(seen.size(), names.size() + 2);
    for (const auto& name : names) {
        auto it = seen.find(name);
        ASSERT_NE(it, seen.end()) << name.size();
        EXPECT_EQ(it->second.size, static_cast<std::int64_t>(name.size()));
    }
}

// A walk's top folder keeps its descriptor for the walks of the folders found in it: one at a
// time, whatever the number of walks, and none once given up.
TEST(FindService, OnlyTheLatestTopFolderKeepsItsDescriptor) {
    TempTree t;
    t.File("a/sub/f", 1);
    t.File("b/g", 2);
    int before = DescriptorsAfterWalks();
    EXPECT_EQ(List(t / "a/*.*").size(), 3u);
    EXPECT_EQ(OpenDescriptorCount(), before + 1);
    EXPECT_EQ(List(t.str() + "/a\\sub\\*.*").count("f"), 1u);
    EXPECT_EQ(List(t / "b/*.*").count("g"), 1u);
    EXPECT_EQ(OpenDescriptorCount(), before + 1);
    FindReleaseKeptDescriptor();
    EXPECT_EQ(OpenDescriptorCount(), before);
}

// Once the kept descriptor is given up, a folder found in the top folder is reached through
// the top folder's path again, and the top folder keeps the new descriptor.
TEST(FindService, AFolderFoundInTheTopIsReachedAfterTheKeptDescriptorIsGivenUp) {
    TempTree t;
    t.File("top/sub/f", 1);
    int before = DescriptorsAfterWalks();
    List(t / "top/*.*");
    FindReleaseKeptDescriptor();
    EXPECT_EQ(List(t.str() + "/top\\sub\\*.*").count("f"), 1u);
    EXPECT_EQ(OpenDescriptorCount(), before + 1);
    EXPECT_EQ(DescriptorsAfterWalks(), before);
}

// The kept descriptor is the first given up when descriptors run out.
TEST(FindService, TheKeptDescriptorMakesWayWhenDescriptorsRunOut) {
    TempTree t;
    t.File("a/f", 1);
    t.File("b/g", 2);
    List(t / "a/*.*");
    {
        // Resolving b's path holds two descriptors at once: one comes from the kept one.
        SoftDescriptorLimit limit(LimitLeavingSpare(1));
        EXPECT_EQ(List(t / "b/*.*").count("g"), 1u);
    }
    DescriptorsAfterWalks();
}

// With almost no descriptor to spare, older enumerations give theirs up and take them back,
// and no entry is lost or repeated.
TEST(FindService, NestedEnumerationsSurviveATightDescriptorLimit) {
    // On the disk's file system, whose directory offsets are not simple indexes.
    TempTree t(std::filesystem::temp_directory_path());
    for (int i = 0; i < 40; ++i)
        t.File(std::string("f").append(std::to_string(i)), i);
    t.Dir("d0/d1/d2/d3/d4/d5");
    std::vector<std::string> folders = {t.str()};
    for (int i = 0; i < 6; ++i)
        folders.push_back(folders.back() + std::string("/d").append(std::to_string(i)));

    // The undefined-behaviour sanitizer needs a pipe to check an object's type the first time
    // it meets that type; one walk beforehand lets it meet them while descriptors are free.
    List(t / "d0/*.*");
    DescriptorsAfterWalks();
    SoftDescriptorLimit limit(LimitLeavingSpare(2));
    std::vector<HANDLE> open;
    std::vector<std::map<std::string, int>> names(folders.size());
    WIN32_FIND_DATAA data;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        HANDLE h = FindFirstFileA((folders[i] + "/*.*").c_str(), &data);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << folders[i];
        ++names[i][data.cFileName];
        open.push_back(h);
    }
    for (std::size_t i = folders.size(); i-- > 0;) {
        while (FindNextFileA(open[i], &data))
            ++names[i][data.cFileName];
        FindClose(open[i]);
    }
    EXPECT_EQ(names[0].size(), 43u); // 40 files, d0, . and ..
    for (auto& [name, count] : names[0])
        EXPECT_EQ(count, 1) << name;
    for (std::size_t i = 1; i + 1 < folders.size(); ++i)
        EXPECT_EQ(names[i].size(), 3u);
}

struct PatternCase {
    const char* pattern;
    const char* name;
    bool matches;
};

class PatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternTest, Matches) {
    EXPECT_EQ(MatchesPattern(GetParam().pattern, GetParam().name), GetParam().matches)
        << GetParam().pattern << " " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PatternTest,
    ::testing::Values(PatternCase{"*.*", "noext", true}, PatternCase{"*.*", ".", true},
                      PatternCase{"*", "a.b", true}, PatternCase{"*.txt", "a.txt", true},
                      PatternCase{"*.txt", "a.txt.gz", false}, PatternCase{"a?c", "abc", true},
                      PatternCase{"a?c", "ac", false}, PatternCase{"a*b*c", "aXbYbZc", true},
                      PatternCase{"a*b*c", "aXbYbZ", false}, PatternCase{"read.*", "read", true},
                      PatternCase{"*a", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", false},
                      PatternCase{"ABC", "abc", false}, PatternCase{"", "", true}));

} // namespace
