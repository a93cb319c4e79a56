#pragma once

// The process's ANSI code page: which bytes start a two-byte character. Every character-wise
// operation on a byte string (finding its last character, or the last occurrence of a
// separator) goes through here, so that the second byte of a double-byte character is never
// mistaken for a single-byte one.

#include <cstddef>
#include <string_view>

#include "platform/base/wintypes.h"

constexpr UINT CP_UTF8 = 65001;
constexpr UINT CP_SINGLE_BYTE = 1252;

// Selects the code page from the process locale (setlocale, then the locale's codeset).
// UTF-8 and the plain ASCII of the C locale select UTF-8; Shift_JIS, GBK/GB2312/GB18030,
// EUC-KR/UHC and Big5 select 932, 936, 949 and 950; anything else is single-byte.
void SelectCodePageFromLocale();

// Selects a code page explicitly: 932, 936, 949, 950 and 65001 are multibyte, every other
// number is single-byte. Returns the code page that was selected before.
UINT SelectCodePage(UINT codePage);

UINT GetSelectedCodePage();

// The name of the selected code page's character set, as iconv knows it.
const char* SelectedCharsetName();

// The length in bytes (at least 1, at most text.size()) of the character that starts text.
// A lead byte at the end of the text, or one followed by NUL, stands alone.
std::size_t CharLength(std::string_view text);

// The character after the one lpsz points at; lpsz itself at the terminating NUL.
LPSTR CharNextA(LPCSTR lpsz);

// Whether byte, wherever it occurs in a text of the selected code page, is a whole character:
// never the lead or the trail byte of a longer one. A text can then be searched for it, or end
// in it, without stepping through the text from its start.
bool IsWholeCharacter(unsigned char byte);

// The offset of the last character of text, or npos for an empty text.
std::size_t LastCharOffset(std::string_view text);

// The offset of the last character of text that is the single byte ch, or npos when there is
// none. The trail byte of a double-byte character never matches.
// These two searches are the same on every system (char_search.cpp), standing on CharLength and
// IsWholeCharacter.
std::size_t FindLastSingleByteChar(std::string_view text, char ch);
