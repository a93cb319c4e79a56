#include "platform/files/wildcard.h"

#include "platform/text/codepage.h"

namespace {

// Iterative matching with one backtrack point for the last '*': linear in practice and never
// recursive, whatever the pattern.
bool Match(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
            continue;
        }
        if (p < pattern.size()) {
            std::size_t pl = CharLength(pattern.substr(p));
            std::size_t nl = CharLength(name.substr(n));
            bool any = pl == 1 && pattern[p] == '?';
            if (any || pattern.substr(p, pl) == name.substr(n, nl)) {
                p += pl;
                n += nl;
                continue;
            }
        }
        if (starP == std::string_view::npos)
            return false;
        p = starP;
        starN += CharLength(name.substr(starN));
        n = starN;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// True for a pattern whose last two characters are '.' and '*'; a trail byte that equals '.'
// is not a dot.
bool EndsWithDotStar(std::string_view pattern) {
    if (!pattern.ends_with(".*"))
        return false;
    return LastCharOffset(pattern.substr(0, pattern.size() - 1)) == pattern.size() - 2;
}

} // namespace

bool MatchesEverything(std::string_view pattern) {
    return pattern == "*" || pattern == "*.*";
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
    if (MatchesEverything(pattern) || Match(pattern, name))
        return true;
    // "name.*" also stands for "name" with no extension at all.
    if (EndsWithDotStar(pattern) && FindLastSingleByteChar(name, '.') == std::string_view::npos)
        return Match(pattern.substr(0, pattern.size() - 2), name);
    return false;
}
