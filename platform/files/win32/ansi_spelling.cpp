#include "platform/files/win32/ansi_spelling.h"

#include <limits>

#include "platform/base/win32/windows_sdk.h"
#include "platform/files/win32/name_keys.h"

namespace {

constexpr char kRunOpen = '<';
constexpr char kRunClose = '>';
constexpr char kHexDigits[] = "0123456789abcdef";

// No ANSI code page takes more bytes for a UTF-16 unit than UTF-8 does (three for a unit of
// the Basic Multilingual Plane, four for a surrogate pair), so this many always suffice.
constexpr std::size_t kMostBytesPerUnit = 3;

// Appends the exact ANSI spelling of wide to ansi; false, with ansi as it was, when the code
// page has none. UTF-8 spells every character, so there only a lone surrogate fails; other
// code pages fail on a character they would replace or approximate. The spelling is made in
// one conversion, into room for the longest it can be: every name of every record comes
// through here, and the slow path of AnsiSpelling calls it once per character.
bool AppendExact(std::wstring_view wide, std::string& ansi) {
    if (wide.empty())
        return true;
    if (wide.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) / kMostBytesPerUnit)
        return false;
    int nWide = static_cast<int>(wide.size());
    bool bUtf8 = GetACP() == CP_UTF8;
    DWORD flags = bUtf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL bDefaulted = FALSE;
    BOOL* pDefaulted = bUtf8 ? nullptr : &bDefaulted;
    std::size_t at = ansi.size();
    std::size_t room = wide.size() * kMostBytesPerUnit;
    ansi.resize(at + room);
    int nBytes = WideCharToMultiByte(CP_ACP, flags, wide.data(), nWide, ansi.data() + at,
                                     static_cast<int>(room), nullptr, pDefaulted);
    if (nBytes <= 0 || bDefaulted) {
        ansi.resize(at);
        return false;
    }
    ansi.resize(at + static_cast<std::size_t>(nBytes));
    return true;
}

void AppendUnitInHex(wchar_t unit, std::string& ansi) {
    for (int shift = 12; shift >= 0; shift -= 4)
        ansi += kHexDigits[(unit >> shift) & 0xF];
}

// The units of the character that starts wide: two for a surrogate pair, else one.
std::size_t CharUnits(std::wstring_view wide) {
    if (wide.size() >= 2 && IS_HIGH_SURROGATE(wide[0]) && IS_LOW_SURROGATE(wide[1]))
        return 2;
    return 1;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The units of the run that starts ansi ('<' and at least one group of four hexadecimal
// digits, then '>'), and the run's length in bytes; a length of 0 when ansi starts no run.
std::size_t ParseRun(std::string_view ansi, std::wstring& units) {
    units.clear();
    std::size_t p = 1;
    while (p + 4 <= ansi.size()) {
        unsigned value = 0;
        for (std::size_t i = p; i < p + 4; ++i) {
            int digit = HexValue(ansi[i]);
            if (digit < 0)
                return 0;
            value = value << 4 | static_cast<unsigned>(digit);
        }
        units += static_cast<wchar_t>(value);
        p += 4;
        if (p < ansi.size() && ansi[p] == kRunClose)
            return p + 1;
    }
    return 0;
}

bool AppendFromAnsi(std::string_view ansi, std::wstring& wide) {
    if (ansi.empty())
        return true;
    if (ansi.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    int nAnsi = static_cast<int>(ansi.size());
    int nWide = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), nAnsi, nullptr, 0);
    if (nWide <= 0)
        return false;
    std::size_t at = wide.size();
    wide.resize(at + static_cast<std::size_t>(nWide));
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), nAnsi, wide.data() + at, nWide);
    return true;
}

} // namespace

std::string AnsiSpelling(std::wstring_view wide) {
    std::string ansi;
    if (AppendExact(wide, ansi))
        return ansi;
    // Character by character: the code pages an ANSI code page can be are stateless, so the
    // spellings of the characters one by one are the spelling of the whole.
    bool bInRun = false;
    std::string spelt;
    for (std::size_t p = 0; p < wide.size();) {
        std::wstring_view ch = wide.substr(p, CharUnits(wide.substr(p)));
        p += ch.size();
        spelt.clear();
        if (AppendExact(ch, spelt)) {
            if (bInRun)
                ansi += kRunClose;
            bInRun = false;
            ansi += spelt;
            continue;
        }
        if (!bInRun)
            ansi += kRunOpen;
        bInRun = true;
        for (wchar_t unit : ch)
            AppendUnitInHex(unit, ansi);
    }
    if (bInRun)
        ansi += kRunClose;
    return ansi;
}

// The search for '<' can go byte by byte: no code page an ANSI code page can be has 0x3C as the
// second byte of a character.
std::optional<std::wstring> WideFromAnsiSpelling(std::string_view ansi) {
    std::wstring wide;
    std::wstring units;
    std::size_t plain = 0;
    for (std::size_t p = 0; p < ansi.size();) {
        std::size_t nRun = 0;
        if (ansi[p] == kRunOpen) {
            const std::wstring* keyed = nullptr;
            nRun = NameKeys::Process().Parse(ansi.substr(p), &keyed);
            if (nRun == 0)
                nRun = ParseRun(ansi.substr(p), units);
            else if (keyed == nullptr)
                return std::nullopt;
            else
                units = *keyed;
        }
        if (nRun == 0) {
            ++p;
            continue;
        }
        if (!AppendFromAnsi(ansi.substr(plain, p - plain), wide))
            return std::nullopt;
        wide += units;
        p += nRun;
        plain = p;
    }
    if (!AppendFromAnsi(ansi.substr(plain), wide))
        return std::nullopt;
    return wide;
}
