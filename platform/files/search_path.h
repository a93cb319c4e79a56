#pragma once

// Reading a search string back into the folder and the pattern it was joined from.
//
// The walker joins a folder and a name with one '\' unless the folder is empty or its last
// character (found character-wise in the selected code page) is already '\' or '/'. A name may
// hold '\' anywhere, and under a double-byte code page it may end in a lone lead byte, which is
// a whole character by itself: so the text alone cannot always tell a separator the join added
// from one of a name's own characters, nor from the trail byte of a double-byte character. These
// calls read a search string exactly as the join wrote it, given what the caller knows: the
// folder and name it was made from, or only the folder, or nothing. A pattern never holds a
// separator byte. Every view returned points into the search string.

#include <cstddef>
#include <optional>
#include <string_view>

// A search string read as folder and pattern.
struct SearchParts {
    std::string_view folder;
    std::string_view pattern;
    // When the separator in front of the pattern is a '\' that a folder could also have ended
    // in (the join adds none after one), the folder read that other way, with the '\'; else
    // empty.
    std::string_view folderWithSeparator;
};

// Splits a search string with nothing known of how it was made. The pattern is what follows
// the last '\' or '/' byte; the folder is what precedes it, or, when that is empty or already
// ends in a separator (so the join added none), what precedes it with it. A separator alone in
// front of the pattern names the root; no separator at all leaves the folder empty (the current
// directory).
SearchParts SplitSearch(std::string_view search);

// The length of join(folder, name) when search begins with exactly that join, else npos. The
// name must not be empty.
std::size_t JoinedLength(std::string_view search, std::string_view folder, std::string_view name);

// The pattern of a search string whose first folderLength bytes are the folder: what follows
// the separator the join added after it (none when the folder needs none). Empty when no
// pattern follows there: the rest is missing, does not begin with the separator the join adds,
// or holds a further separator byte.
std::string_view PatternAfter(std::string_view search, std::size_t folderLength);

// A search string read as a name in a known folder and a pattern. The name is one folder entry
// (no '/', at most 255 bytes). It is the plain reading when the separator in front of the
// pattern is one the join added, and the one with the separator when that '\' is the name's
// own last character; either is empty when the join could not have made the search string
// from it. Both are set only for a name and the same name with a '\' after it.
struct LeafReading {
    std::string_view leaf;
    std::string_view leafWithSeparator;
    std::string_view pattern;
};

// Reads search as folder, a name in it and a pattern; nullopt when no name in folder reads so.
// An empty folder is the current directory, in which a name is joined as itself.
std::optional<LeafReading> ReadLeaf(std::string_view search, std::string_view folder);
