#pragma once

// The command line as the program receives it: one raw line, of which everything after the
// program name is the folder path, taken byte for byte (on Windows, less one pair of quotes
// around it).

#include <span>
#include <string>
#include <string_view>

// The tail of a raw command line. A program name in double quotes runs to the next double
// quote (characters stepped over as the selected code page defines them; with no closing
// quote the tail is empty); otherwise it runs up to the first byte at or below 0x20, and a
// line that begins with such a byte has no program name. Then every byte from 0x01 to 0x20 is
// skipped. The rest is returned exactly: not unquoted, not trimmed, not split.
std::string_view CommandLineTail(std::string_view raw);
// The same for a UTF-16 line, as Windows keeps it, whose characters need no code page.
std::wstring_view CommandLineTail(std::wstring_view raw);

// The folder a tail names on Windows: a tail that is one pair of double quotes around the
// rest, once the blanks (bytes 0x01 to 0x20) around them are set aside, is what the quotes
// hold; every other tail is the folder exactly. A double quote cannot occur in a Windows
// name, and every Windows shell quotes a path that holds a blank, so this loses no folder.
// Elsewhere a double quote is a name's own character and the tail stays as it is.
std::string_view UnquotedFolder(std::string_view tail);
std::wstring_view UnquotedFolder(std::wstring_view tail);

// The raw line for a program started with argv: the program name in double quotes, then the
// arguments, each after one blank, as the shell left them. A double quote inside the program
// name is dropped, since the name only has to be skipped; so is a lead byte that ends it,
// which would otherwise pair with the closing quote.
std::string RebuildCommandLine(std::string_view program, std::span<const char* const> args);
