/*
 * Holds the selected code page and measures characters by it. CharLength asks Utf8SequenceLength
 * or IsLeadByte, depending on the page, and CharNextA steps by its answer. The selection is
 * process-wide, has no lock, and is UTF-8 until another is made. Text must be measured from the
 * start of a character, since a trail byte seen alone can pass for a lead byte.
 */
#include "platform/text/codepage.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <string>

namespace {

UINT g_codePage = CP_UTF8;
std::string g_singleByteCharset = "ISO-8859-1";

bool IsUtf8Continuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

bool IsLeadByte(UINT codePage, unsigned char b) {
    switch (codePage) {
    case 932:
        // The gap from 0xA0 to 0xDF holds single bytes, the half-width katakana among them.
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950:
        return b >= 0x81 && b <= 0xFE;
    default:
        return false;
    }
}

// The length of a well-formed UTF-8 sequence at the start of text, or 1 for a stray byte.
std::size_t Utf8SequenceLength(std::string_view text) {
    auto lead = static_cast<unsigned char>(text[0]);
    // Continuation bytes, 0xC0, 0xC1 and bytes from 0xF5 up start no sequence and count as one
    // byte. A lead of 0xE3 wants 3 bytes, so with only 2 left it counts as 1.
    std::size_t want = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    if (want > text.size())
        return 1;
    for (std::size_t i = 1; i < want; ++i) {
        if (!IsUtf8Continuation(static_cast<unsigned char>(text[i])))
            return 1;
    }
    return want;
}

// Changes ASCII letters only, so the result does not depend on the locale just set.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

UINT CodePageForCharset(std::string_view charset) {
    std::string name = Upper(charset);
    if (name == "UTF-8" || name == "UTF8" || name == "ANSI_X3.4-1968" || name == "ASCII" ||
        name.empty())
        return CP_UTF8;
    if (name == "SHIFT_JIS" || name == "SJIS" || name == "CP932" || name == "WINDOWS-31J")
        return 932;
    if (name == "GBK" || name == "GB2312" || name == "GB18030" || name == "CP936" ||
        name == "EUC-CN")
        return 936;
    if (name == "EUC-KR" || name == "UHC" || name == "CP949")
        return 949;
    if (name == "BIG5" || name == "BIG5-HKSCS" || name == "CP950")
        return 950;
    return CP_SINGLE_BYTE;
}

} // namespace

void SelectCodePageFromLocale() {
    std::setlocale(LC_ALL, "");
    const char* charset = nl_langinfo(CODESET);
    std::string_view name = charset ? charset : "";
    g_codePage = CodePageForCharset(name);
    // The name is copied because a later nl_langinfo or setlocale call may overwrite it.
    if (g_codePage == CP_SINGLE_BYTE)
        g_singleByteCharset = std::string(name);
}

UINT SelectCodePage(UINT codePage) {
    UINT previous = g_codePage;
    g_codePage = codePage;
    return previous;
}

UINT GetSelectedCodePage() {
    return g_codePage;
}

const char* SelectedCharsetName() {
    switch (g_codePage) {
    case CP_UTF8:
        return "UTF-8";
    case 932:
        return "CP932";
    case 936:
        return "CP936";
    case 949:
        return "CP949";
    case 950:
        return "CP950";
    default:
        return g_singleByteCharset.c_str();
    }
}

std::size_t CharLength(std::string_view text) {
    if (text.size() < 2)
        return text.size();
    if (g_codePage == CP_UTF8)
        return Utf8SequenceLength(text);
    // In 932 the bytes 0x83 0x5C give 2, so the 0x5C is not taken for a backslash.
    if (IsLeadByte(g_codePage, static_cast<unsigned char>(text[0])) && text[1] != '\0')
        return 2;
    return 1;
}

LPSTR CharNextA(LPCSTR lpsz) {
    if (lpsz == nullptr || *lpsz == '\0')
        return const_cast<LPSTR>(lpsz);
    // No character is longer than four bytes.
    return const_cast<LPSTR>(lpsz + CharLength(std::string_view(lpsz, strnlen(lpsz, 4))));
}

// An ASCII byte is never part of a UTF-8 sequence, and in a single-byte code page every byte is
// a character.
bool IsWholeCharacter(unsigned char byte) {
    if (g_codePage == CP_UTF8)
        return byte < 0x80;
    // 0x81 is a lead byte in all four double-byte pages, so this asks whether the page is one of
    // them. If so, no byte counts as whole, not even an ASCII one.
    return !IsLeadByte(g_codePage, 0x81);
}
