#pragma once

// Decimal formatting of the runtime: the digits of value in radix (2 to 36), with a leading
// '-' for a negative value in radix 10 (other radixes show the value's bits as unsigned).
// buffer must hold the digits and the NUL: 12 bytes for _itoa, 21 for _i64toa in radix 10,
// and 33 or 65 in radix 2. Returns buffer; an unsupported radix writes an empty string.

#include <cstdint>

char* _itoa(int value, char* buffer, int radix);
char* _i64toa(std::int64_t value, char* buffer, int radix);
