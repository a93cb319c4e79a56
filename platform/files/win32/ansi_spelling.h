#pragma once

// The ANSI spelling of a Windows name or path: how a name the system gives in UTF-16 is
// carried through the program's byte strings and back, so that no name is lost for want of a
// character in the ANSI code page.
//
// A character that the ANSI code page spells exactly (no best fit, no default character) keeps
// that spelling. A run of characters that it cannot spell (or a lone surrogate, which no code
// page spells) becomes '<', four lowercase hexadecimal digits per UTF-16 unit, then '>'. '<'
// and '>' never occur in a Windows name, and every byte of the run is ASCII, which no double-
// byte code page takes as a lead byte or, below 0x40, as a trail byte: the spelling has no '\'
// or '/' that is not a separator, and its first character is '.' exactly when the name's is.

#include <optional>
#include <string>
#include <string_view>

// The spelling of wide in the process's ANSI code page; never fails.
std::string AnsiSpelling(std::wstring_view wide);

// The UTF-16 text that ansi spells: the runs of '<' and hexadecimal digits that AnsiSpelling
// makes turn back into their units, the keys of the process's name table (name_keys.h) into
// the names they stand for, and everything else converts from the ANSI code page. A '<' that
// starts neither a run nor a key stands for itself. Nothing when ansi holds a key the table
// never gave, which stands for no name, or a byte sequence the code page does not define.
std::optional<std::wstring> WideFromAnsiSpelling(std::string_view ansi);
