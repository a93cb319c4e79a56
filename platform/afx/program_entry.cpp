// The exported entry of the program proper, which the program's executable loads and calls
// (platform/files/program_module.h). Linked into each program's shared object, and nowhere
// else: the rest of the program proper is hidden from the executable.

#include <type_traits>

#include "platform/afx/winmain.h"
#include "platform/files/find.h"
#include "platform/files/program_module.h"
#include "platform/files/standard_streams.h"

extern "C" [[gnu::visibility("default")]] int
CobblebyProgramEntry(int argc, char** argv, unsigned closedStreams, ReadAhead* readAhead) {
    // The executable began reading ahead under the folder to be walked while it loaded this.
    FindShareReadAhead(readAhead);
    // The executable put /dev/null in place of the streams it was started without; they stay
    // missing to the program all the same.
    NoteStandardStreamsClosedAtStart(closedStreams);
    return ProgramMain(argc, argv);
}

static_assert(std::is_same_v<decltype(&CobblebyProgramEntry), PROGRAMENTRY>);
