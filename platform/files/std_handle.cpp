#include "platform/files/std_handle.h"

#include <cstdint>
#include <fcntl.h>

#include "platform/files/last_error.h"
#include "platform/files/standard_streams.h"

HANDLE GetStdHandle(DWORD nStdHandle) {
    int fd = nStdHandle == STD_INPUT_HANDLE    ? 0
             : nStdHandle == STD_OUTPUT_HANDLE ? 1
             : nStdHandle == STD_ERROR_HANDLE  ? 2
                                               : -1;
    if (fd < 0 || StartedWithoutStandardStream(fd) || fcntl(fd, F_GETFD) == -1) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_HANDLE_VALUE;
    }
    // The handle stands for the descriptor; 0 is a null handle, so each is offset by one.
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(fd) + 1);
}
