#include "platform/text/cmdline.h"

#include <type_traits>

#include "platform/text/codepage.h"

namespace {

template <typename Char> unsigned Unit(Char c) {
    return static_cast<std::make_unsigned_t<Char>>(c);
}

template <typename Char> bool IsBlank(Char c) {
    return Unit(c) >= 0x01 && Unit(c) <= 0x20;
}

// The length of the character that starts text: the selected code page's for bytes, one unit
// for UTF-16, whose quotes and blanks are never part of another character.
std::size_t CharUnits(std::string_view text) {
    return CharLength(text);
}
std::size_t CharUnits(std::wstring_view) {
    return 1;
}

// The offset just past the program name.
template <typename Char> std::size_t SkipProgramName(std::basic_string_view<Char> raw) {
    if (raw.empty())
        return 0;
    if (raw[0] == Char('"')) {
        std::size_t p = 1;
        while (p < raw.size() && raw[p] != Char('"'))
            p += CharUnits(raw.substr(p));
        return p < raw.size() ? p + 1 : raw.size();
    }
    std::size_t p = 0;
    while (p < raw.size() && Unit(raw[p]) > 0x20)
        ++p;
    return p;
}

template <typename Char> std::basic_string_view<Char> Tail(std::basic_string_view<Char> raw) {
    std::size_t p = SkipProgramName(raw);
    while (p < raw.size() && IsBlank(raw[p]))
        ++p;
    return raw.substr(p);
}

template <typename Char> std::basic_string_view<Char> Unquoted(std::basic_string_view<Char> tail) {
    std::basic_string_view<Char> folder = tail;
    while (!folder.empty() && IsBlank(folder.front()))
        folder.remove_prefix(1);
    while (!folder.empty() && IsBlank(folder.back()))
        folder.remove_suffix(1);
    if (folder.size() < 2 || folder.front() != Char('"') || folder.back() != Char('"'))
        return tail;
    folder = folder.substr(1, folder.size() - 2);
    // Quotes inside are no one path's: the tail is left as it is.
    if (folder.find(Char('"')) != std::basic_string_view<Char>::npos)
        return tail;
    return folder;
}

} // namespace

std::string_view CommandLineTail(std::string_view raw) {
    return Tail(raw);
}

std::wstring_view CommandLineTail(std::wstring_view raw) {
    return Tail(raw);
}

std::string_view UnquotedFolder(std::string_view tail) {
    return Unquoted(tail);
}

std::wstring_view UnquotedFolder(std::wstring_view tail) {
    return Unquoted(tail);
}

std::string RebuildCommandLine(std::string_view program, std::span<const char* const> args) {
    std::string raw = "\"";
    for (char c : program) {
        if (c != '"')
            raw += c;
    }
    // A lead byte that ends the name would take the closing quote as its second byte, and the
    // name would then run to the end of the line, taking the arguments with it.
    std::size_t last = LastCharOffset(raw);
    std::string lastChar = raw.substr(last) + '"';
    if (last > 0 && CharLength(lastChar) == lastChar.size())
        raw.erase(last);
    raw += '"';
    for (const char* arg : args) {
        raw += ' ';
        raw += arg ? arg : "";
    }
    return raw;
}
