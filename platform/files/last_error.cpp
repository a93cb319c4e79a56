/*
 * Holds one error code per thread, which reading does not clear, and translates errno values into
 * such codes without storing them: the caller passes the result to SetLastError.
 */
#include "platform/files/last_error.h"

#include <cerrno>

namespace {

// Per thread, so threads walking folders at once need no lock and cannot overwrite each other's
// code.
thread_local DWORD lastError = ERROR_SUCCESS;

} // namespace

DWORD GetLastError() {
    return lastError;
}

void SetLastError(DWORD dwErrCode) {
    lastError = dwErrCode;
}

DWORD LastErrorFromErrno(int error) {
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    // Not ERROR_FILE_NOT_FOUND, which the find service reports for a folder that opened but had no
    // matching entry.
    case ENOENT:
        return ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
        return ERROR_DIRECTORY;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    // EIO, for example, comes out as 30.
    default:
        return ERROR_READ_FAULT;
    }
}
