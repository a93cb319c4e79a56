/*
 * Both entry points reduce the value to an unsigned 64-bit magnitude and a sign flag, and one
 * shared helper writes the digits.
 */
#include "platform/text/itoa.h"

#include <algorithm>

namespace {

char* FormatUnsigned(std::uint64_t magnitude, bool negative, char* buffer, int radix) {
    if (radix < 2 || radix > 36) {
        buffer[0] = '\0';
        return buffer;
    }
    char* out = buffer;
    if (negative)
        *out++ = '-';
    char* digits = out;
    // Digits come out lowest first and are reversed below. The body runs once even for 0, which
    // gives "0".
    do {
        int d = static_cast<int>(magnitude % static_cast<unsigned>(radix));
        *out++ = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        magnitude /= static_cast<unsigned>(radix);
    } while (magnitude != 0);
    *out = '\0';
    std::reverse(digits, out);
    return buffer;
}

} // namespace

char* _itoa(int value, char* buffer, int radix) {
    // Negating in unsigned 64-bit arithmetic avoids signed overflow: the smallest int gives
    // 2147483648.
    if (radix == 10 && value < 0)
        return FormatUnsigned(0u - static_cast<std::uint64_t>(static_cast<std::int64_t>(value)),
                              true, buffer, radix);
    if (radix == 10)
        return FormatUnsigned(static_cast<std::uint64_t>(value), false, buffer, radix);
    // The 32-bit cast prevents sign extension: -1 in radix 16 gives "ffffffff", not sixteen
    // digits.
    return FormatUnsigned(static_cast<std::uint32_t>(value), false, buffer, radix);
}

char* _i64toa(std::int64_t value, char* buffer, int radix) {
    if (radix == 10 && value < 0)
        return FormatUnsigned(0u - static_cast<std::uint64_t>(value), true, buffer, radix);
    return FormatUnsigned(static_cast<std::uint64_t>(value), false, buffer, radix);
}
