#pragma once

// Short keys for folder names whose ANSI spelling is too long for a find record.
//
// A find record holds a name of at most MAX_PATH - 1 bytes. A folder whose spelling
// (ansi_spelling.h) is longer (70 Japanese characters on code page 1252 take 282 bytes) could
// be named by no path the walker joins from its record, so its record carries a key instead:
// '<', ':', the name's index in decimal without leading zeros, then '>'. ':' never occurs in
// a Windows name and is no hexadecimal digit, so a key is neither a name nor a run of units,
// and like a run it is ASCII, which no double-byte code page reads as part of a character.
//
// The table is the process's own: made at its first use and kept until the process ends, so
// that a key stays good while a subfolder's path waits in the scan's queue. It holds the names
// given keys and nothing else, each once (the same name always gets the same key), so it grows
// only with the over-long folder names the walk has met. Like the find service, it is used
// from one thread.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class NameKeys {
public:
    // The process's table.
    static NameKeys& Process();

    // The key that stands for name, made at its first request. Throws std::bad_alloc when
    // memory runs out, with the table as it was.
    std::string KeyFor(std::wstring_view name);

    // The length in bytes of the key that text starts with, 0 when text starts with none.
    // *name is then the name the key stands for, or null for a key this table never gave
    // (which stands for no name at all).
    std::size_t Parse(std::string_view text, const std::wstring** name) const;

private:
    // The index of each name, and the names by index: the map's nodes hold the names, so the
    // pointers stay good as the map grows.
    std::map<std::wstring, std::size_t, std::less<>> m_indices;
    std::vector<const std::wstring*> m_names;
};
