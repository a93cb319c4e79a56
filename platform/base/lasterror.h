#pragma once

// The calling thread's last error: the reason the most recent failing call of a platform
// service gave, kept until another call sets it. Each thread has its own.

#include "platform/base/wintypes.h"

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_NO_MORE_FILES = 18;

namespace lasterror_detail {
inline DWORD& Slot() {
    thread_local DWORD error = ERROR_SUCCESS;
    return error;
}
} // namespace lasterror_detail

inline DWORD GetLastError() {
    return lasterror_detail::Slot();
}

inline void SetLastError(DWORD error) {
    lasterror_detail::Slot() = error;
}
