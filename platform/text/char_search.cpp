#include "platform/text/codepage.h"

// The character-wise searches, the same on every system: a text is stepped through from its
// start, character by character, unless the byte sought is always a character of its own.

std::size_t LastCharOffset(std::string_view text) {
    if (text.empty())
        return std::string_view::npos;
    if (IsWholeCharacter(static_cast<unsigned char>(text.back())))
        return text.size() - 1;
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += CharLength(text.substr(i)))
        last = i;
    return last;
}

std::size_t FindLastSingleByteChar(std::string_view text, char ch) {
    if (IsWholeCharacter(static_cast<unsigned char>(ch)))
        return text.rfind(ch);
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = CharLength(text.substr(i));
        if (n == 1 && text[i] == ch)
            found = i;
        i += n;
    }
    return found;
}
