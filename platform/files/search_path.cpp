#include "platform/files/search_path.h"

#include <climits>

#include "platform/text/makepath.h"

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::size_t LastSeparatorByte(std::string_view text) {
    return text.find_last_of("\\/");
}

// A name as the system allows one in a folder.
bool IsEntryName(std::string_view name) {
    return !name.empty() && name.size() <= NAME_MAX && name.find('/') == std::string_view::npos;
}

} // namespace

SearchParts SplitSearch(std::string_view search) {
    // A pattern holds no separator, so the last separator byte ends the folder even where it
    // would read as the trail byte of a lead byte in front of it: that lead byte ended the
    // folder, a character of its own, and the join put the separator after it.
    std::size_t sep = LastSeparatorByte(search);
    if (sep == std::string_view::npos)
        return {"", search, ""};
    std::string_view pattern = search.substr(sep + 1);
    std::string_view before = search.substr(0, sep);
    if (!NeedsSeparator(before))
        return {search.substr(0, sep + 1), pattern, ""};
    std::string_view withSeparator = search[sep] == '\\' ? search.substr(0, sep + 1) : "";
    return {before, pattern, withSeparator};
}

std::size_t JoinedLength(std::string_view search, std::string_view folder, std::string_view name) {
    if (name.empty() || !search.starts_with(folder))
        return std::string_view::npos;
    std::size_t at = folder.size();
    if (NeedsSeparator(folder)) {
        if (at >= search.size() || !IsSeparator(search[at]))
            return std::string_view::npos;
        ++at;
    }
    if (!search.substr(at).starts_with(name))
        return std::string_view::npos;
    return at + name.size();
}

std::string_view PatternAfter(std::string_view search, std::size_t folderLength) {
    if (folderLength > search.size())
        return {};
    std::size_t at = folderLength;
    if (NeedsSeparator(search.substr(0, folderLength))) {
        if (at >= search.size() || !IsSeparator(search[at]))
            return {};
        ++at;
    }
    std::string_view pattern = search.substr(at);
    return LastSeparatorByte(pattern) == std::string_view::npos ? pattern : std::string_view();
}

std::optional<LeafReading> ReadLeaf(std::string_view search, std::string_view folder) {
    if (!search.starts_with(folder))
        return std::nullopt;
    std::size_t at = folder.size();
    if (NeedsSeparator(folder)) {
        if (at >= search.size() || !IsSeparator(search[at]))
            return std::nullopt;
        ++at;
    }
    std::string_view rest = search.substr(at);
    std::size_t sep = LastSeparatorByte(rest);
    if (sep == std::string_view::npos || sep + 1 == rest.size())
        return std::nullopt;
    LeafReading reading;
    reading.pattern = rest.substr(sep + 1);
    std::string_view plain = rest.substr(0, sep);
    // The join added the separator only after a name whose last character is not one.
    if (IsEntryName(plain) && NeedsSeparator(search.substr(0, at + sep)))
        reading.leaf = plain;
    std::string_view own = rest.substr(0, sep + 1);
    // And added none after a name whose last character is its own '\'.
    if (rest[sep] == '\\' && IsEntryName(own) && !NeedsSeparator(search.substr(0, at + sep + 1)))
        reading.leafWithSeparator = own;
    if (reading.leaf.empty() && reading.leafWithSeparator.empty())
        return std::nullopt;
    return reading;
}
