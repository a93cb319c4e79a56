#pragma once

// What every fuzz target shares: how its input picks a code page, a check that stops the run
// with a message libFuzzer reports as a crash, and references written from the rules rather
// than from the code they check.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "platform/text/codepage.h"

// Aborts with the failed condition; libFuzzer then saves the input that led here.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);          \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace fuzz {

inline constexpr std::array<UINT, 6> kCodePages{CP_UTF8, 932, 936, 949, 950, CP_SINGLE_BYTE};

// Selects the code page named by the first input byte and returns the rest of the input.
inline std::string_view TakeCodePage(std::span<const std::uint8_t> input) {
    if (input.empty()) {
        SelectCodePage(CP_UTF8);
        return {};
    }
    SelectCodePage(kCodePages[input[0] % kCodePages.size()]);
    return {reinterpret_cast<const char*>(input.data()) + 1, input.size() - 1};
}

// The offsets at which characters start, found by stepping from the start of text.
inline std::vector<std::size_t> CharStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = CharLength(text.substr(i));
        FUZZ_CHECK(n >= 1 && n <= text.size() - i);
        starts.push_back(i);
        i += n;
    }
    return starts;
}

// The offset of the last character that is the single byte ch, by stepping from the start.
inline std::size_t LastSingleByteCharByStepping(std::string_view text, char ch) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i : CharStarts(text)) {
        if (CharLength(text.substr(i)) == 1 && text[i] == ch)
            found = i;
    }
    return found;
}

// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
inline bool IsValidUtf8(std::string_view text) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        unsigned char b = at(i);
        std::size_t n = b < 0x80   ? 1
                        : b < 0xC2 ? 0
                        : b < 0xE0 ? 2
                        : b < 0xF0 ? 3
                        : b < 0xF5 ? 4
                                   : 0;
        if (n == 0 || n > text.size() - i)
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((at(i + k) & 0xC0) != 0x80)
                return false;
        }
        if (n == 3 && ((b == 0xE0 && at(i + 1) < 0xA0) || (b == 0xED && at(i + 1) >= 0xA0)))
            return false;
        if (n == 4 && ((b == 0xF0 && at(i + 1) < 0x90) || (b == 0xF4 && at(i + 1) >= 0x90)))
            return false;
        i += n;
    }
    return true;
}

} // namespace fuzz
