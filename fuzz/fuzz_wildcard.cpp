// The find service's name patterns: any pattern against any name gives the answer of a plain
// table-filling matcher over characters, in time that libFuzzer's -timeout bounds; "*" and
// "*.*" match every name.

#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/files/wildcard.h"

namespace {

std::vector<std::string_view> Chars(std::string_view text) {
    std::vector<std::string_view> chars;
    for (std::size_t start : fuzz::CharStarts(text))
        chars.push_back(text.substr(start, CharLength(text.substr(start))));
    return chars;
}

// matches[i][j]: the first i pattern characters match the first j name characters.
bool ReferenceMatch(std::string_view pattern, std::string_view name) {
    std::vector<std::string_view> p = Chars(pattern), n = Chars(name);
    std::vector<std::vector<char>> matches(p.size() + 1, std::vector<char>(n.size() + 1, 0));
    matches[0][0] = 1;
    for (std::size_t i = 1; i <= p.size(); ++i) {
        bool star = p[i - 1] == "*";
        matches[i][0] = star && matches[i - 1][0];
        for (std::size_t j = 1; j <= n.size(); ++j) {
            if (star)
                matches[i][j] = matches[i - 1][j] || matches[i][j - 1];
            else if (p[i - 1] == "?" || p[i - 1] == n[j - 1])
                matches[i][j] = matches[i - 1][j - 1];
        }
    }
    return matches[p.size()][n.size()];
}

bool ReferenceMatchesPattern(std::string_view pattern, std::string_view name) {
    if (pattern == "*" || pattern == "*.*" || ReferenceMatch(pattern, name))
        return true;
    // A trailing ".*" also stands for no extension at all.
    std::vector<std::string_view> p = Chars(pattern), n = Chars(name);
    bool dotStar = p.size() >= 2 && p[p.size() - 2] == "." && p.back() == "*";
    bool nameHasDot = false;
    for (std::string_view c : n)
        nameHasDot = nameHasDot || c == ".";
    return dotStar && !nameHasDot && ReferenceMatch(pattern.substr(0, pattern.size() - 2), name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = fuzz::TakeCodePage({data, size});
    std::size_t nul = rest.find('\0');
    std::string_view pattern = rest.substr(0, nul);
    std::string_view name =
        nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    name = name.substr(0, name.find('\0'));

    FUZZ_CHECK(MatchesPattern("*", name));
    FUZZ_CHECK(MatchesPattern("*.*", name));
    // '*' and '?' also match themselves, so every name matches itself as a pattern.
    FUZZ_CHECK(MatchesPattern(name, name));

    // The table costs pattern length times name length; past that the run only checks that
    // the match ends in time.
    bool result = MatchesPattern(pattern, name);
    if (pattern.size() * name.size() <= 1 << 16)
        FUZZ_CHECK(result == ReferenceMatchesPattern(pattern, name));
    return 0;
}
