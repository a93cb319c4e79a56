#pragma once

// On Windows the process's ANSI code page is the system's (GetACP), and its lead bytes are the
// system's tables (IsDBCSLeadByteEx); CharNextA is the system's own. The character-wise
// searches the program and the framework's strings make go through here, as on other systems.

#include <cstddef>
#include <string_view>

#include "platform/base/wintypes.h"

// Selects the system's ANSI code page.
void SelectCodePageFromSystem();

// Selects a code page explicitly, for tests; returns the one selected before.
UINT SelectCodePage(UINT codePage);
UINT GetSelectedCodePage();

// The length in bytes (at least 1, at most text.size()) of the character that starts text.
// A lead byte at the end of the text, or one followed by NUL, stands alone.
std::size_t CharLength(std::string_view text);

// Whether byte, wherever it occurs in a text of the selected code page, is a whole character:
// never the lead or the trail byte of a longer one. A text can then be searched for it, or end
// in it, without stepping through the text from its start.
bool IsWholeCharacter(unsigned char byte);

// The offset of the last character of text, or npos for an empty text.
std::size_t LastCharOffset(std::string_view text);

// The offset of the last character of text that is the single byte ch, or npos when there is
// none. The trail byte of a double-byte character never matches.
std::size_t FindLastSingleByteChar(std::string_view text, char ch);
