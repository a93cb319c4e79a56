#include "platform/text/cmdline.h"

#include "platform/text/codepage.h"

namespace {

bool IsBlank(unsigned char b) {
    return b >= 0x01 && b <= 0x20;
}

// The offset just past the program name.
std::size_t SkipProgramName(std::string_view raw) {
    if (raw.empty())
        return 0;
    if (raw[0] == '"') {
        std::size_t p = 1;
        while (p < raw.size() && raw[p] != '"')
            p += CharLength(raw.substr(p));
        return p < raw.size() ? p + 1 : raw.size();
    }
    std::size_t p = 0;
    while (p < raw.size() && static_cast<unsigned char>(raw[p]) > 0x20)
        ++p;
    return p;
}

} // namespace

std::string_view CommandLineTail(std::string_view raw) {
    std::size_t p = SkipProgramName(raw);
    while (p < raw.size() && IsBlank(static_cast<unsigned char>(raw[p])))
        ++p;
    return raw.substr(p);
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
