// The standard streams put in place before anything else runs (standard_streams.h). Linked
// into the programs' executables alone: a pre-initialiser belongs to an executable, and a
// shared object may not carry one.

#include "platform/files/standard_streams.h"

namespace {

// The executable's pre-initialisers run before the start-up code of every shared library, so
// not even the C++ runtime or the libraries loaded later open a descriptor before the standard
// ones are in place.
void OpenAtProcessStart(int, char**, char**) {
    OpenClosedStandardStreams();
}

[[gnu::used, gnu::section(".preinit_array")]] void (*const g_pfnOpenAtProcessStart)(
    int, char**, char**) = OpenAtProcessStart;

} // namespace
