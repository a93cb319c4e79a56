#pragma once

// Path joining of the runtime, in the bounded form. The result is dir; then, when dir is not
// empty and its last character (found character-wise in the selected code page) is neither
// '\' nor '/', one '\'; then fname. Drives and extensions are not supported: drive and ext
// must be null or empty.
//
// Returns 0 and the NUL-terminated result in buffer, or ERANGE when the result and its NUL do
// not fit in size bytes (buffer then holds an empty string) and EINVAL for a drive or an
// extension. Nothing is ever written past size bytes.

#include <cstddef>
#include <string_view>

int _makepath_s(char* buffer, std::size_t size, const char* drive, const char* dir,
                const char* fname, const char* ext);

// True when a name joined onto dir needs a separator between them.
bool NeedsSeparator(std::string_view dir);
