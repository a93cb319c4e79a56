#pragma once

// Conversion between the selected ANSI code page and UTF-8, for text that is shown to a person.
// A byte sequence that does not decode becomes U+FFFD; the conversion never fails. Paths handed
// to the find service are never converted: only what is displayed is.

#include <string>
#include <string_view>

std::string AnsiToUtf8(std::string_view text);
