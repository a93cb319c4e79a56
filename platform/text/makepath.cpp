/*
 * Tests the last whole character, so a two-byte one ending in 0x5C still needs a separator.
 */
#include "platform/text/makepath.h"

#include "platform/text/codepage.h"

bool NeedsSeparator(std::string_view dir) {
    std::size_t last = LastCharOffset(dir);
    if (last == std::string_view::npos)
        return false;
    return !(dir.size() - last == 1 && (dir[last] == '\\' || dir[last] == '/'));
}
