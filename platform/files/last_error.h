#pragma once

// The calling thread's last error: the code a failing system call leaves for its caller to
// read, as the find service and the standard handles report their failures.

#include "platform/base/wintypes.h"

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_READ_FAULT = 30;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_DIRECTORY = 267;
constexpr DWORD ERROR_CANT_RESOLVE_FILENAME = 1921;

// The code the last failing call on this thread left; calls that succeed may leave it as it was.
DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

// The code for a system error number: the failures a path or a listing meets have codes of
// their own, and any other number is a read fault.
DWORD LastErrorFromErrno(int error);
