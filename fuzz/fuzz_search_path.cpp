// Reading a search string back into what the walker joined it from, with any folder, name and
// pattern, in every code page: the join of folder and name is recognised at exactly its
// length, the pattern after it is the pattern, the name read in the folder is the name (as the
// plain reading or the one with its own '\'), and a folder joined with a pattern alone splits
// back into that folder (or, where it ends in a separator the join could have added, the same
// folder written without it).

#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/files/search_path.h"

namespace {

// The join by the rule, written from it: a '\' after a folder whose last character, found by
// stepping from the start, is not the single byte '\' or '/'.
std::string Join(std::string_view folder, std::string_view name) {
    std::vector<std::size_t> starts = fuzz::CharStarts(folder);
    bool separator = !starts.empty() && !(folder.size() - starts.back() == 1 &&
                                          (folder.back() == '\\' || folder.back() == '/'));
    return std::string(folder) + (separator ? "\\" : "") + std::string(name);
}

// Three parts split at NULs; the name loses every '/' and the pattern every separator, as the
// system and the walker allow.
struct Case {
    std::string folder;
    std::string name;
    std::string pattern;
};

Case ParseCase(std::string_view rest) {
    Case c;
    std::string* parts[] = {&c.folder, &c.name, &c.pattern};
    std::size_t part = 0;
    for (char ch : rest) {
        if (ch == '\0') {
            if (++part == 3)
                break;
            continue;
        }
        if (ch == '\\' && part == 2)
            continue;
        if (ch == '/' && part >= 1)
            continue;
        parts[part]->push_back(ch);
    }
    if (c.name.size() > 255)
        c.name.resize(255);
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Case c = ParseCase(fuzz::TakeCodePage({data, size}));
    if (c.pattern.empty())
        c.pattern = "*.*";

    if (!c.name.empty()) {
        std::string joined = Join(c.folder, c.name);
        std::string search = Join(joined, c.pattern);
        FUZZ_CHECK(JoinedLength(search, c.folder, c.name) == joined.size());
        FUZZ_CHECK(PatternAfter(search, joined.size()) == c.pattern);
        std::optional<LeafReading> reading = ReadLeaf(search, c.folder);
        FUZZ_CHECK(reading.has_value());
        FUZZ_CHECK(reading->leaf == c.name || reading->leafWithSeparator == c.name);
        FUZZ_CHECK(reading->pattern == c.pattern);
        // Two readings only for a name and the same name with a '\' after it.
        if (!reading->leaf.empty() && !reading->leafWithSeparator.empty())
            FUZZ_CHECK(std::string(reading->leaf) + "\\" ==
                       std::string(reading->leafWithSeparator));
    }

    std::string search = Join(c.folder, c.pattern);
    SearchParts parts = SplitSearch(search);
    FUZZ_CHECK(parts.pattern == c.pattern);
    bool same = parts.folder == c.folder || parts.folderWithSeparator == c.folder;
    // A folder ending in '/' is read without it: the same folder.
    bool slash =
        !c.folder.empty() && c.folder.back() == '/' && std::string(parts.folder) + "/" == c.folder;
    FUZZ_CHECK(same || slash);
    return 0;
}
