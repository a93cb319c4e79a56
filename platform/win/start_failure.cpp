/*
 * Ends the process with a line on standard error, on request or when std::bad_alloc reaches the
 * terminate handler.
 */
#include "platform/win/start_failure.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <unistd.h>

#include "platform/win/appname.h"

namespace {

[[noreturn]] void OnTerminate() {
    // Rethrowing is how the exception's type is found; any other type goes on to abort.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            EndOutOfMemory();
        } catch (...) {
        }
    }
    std::abort();
}

} // namespace

void EndForLackOf(std::string_view what) {
    // _exit flushes no streams, so pending output would be lost.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %.*s\n", AfxGetAppName(), static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    _exit(1);
}

void EndOutOfMemory() {
    EndForLackOf("Out of memory.");
}

void EndOnEscapedOutOfMemory() {
    AfxGetAppName();
    std::set_terminate(OnTerminate);
}
