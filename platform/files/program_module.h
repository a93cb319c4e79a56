#pragma once

// Each program's executable is a small start-up stub that stands on the C and C++ runtimes
// and the find service alone; the program proper (the application object, the window, the
// scan, the toolkit and what it loads) is a shared object the stub loads and runs. The
// system's loader then maps the toolkit's libraries at the program's own request, so that when
// the address space is too small for them the program says so itself instead of the loader
// ending it first.

class ReadAhead;

// The entry of the program proper, exported under the name kProgramEntry. It is given the
// executable's arguments, the standard descriptors that were closed when the process started
// and hold /dev/null now, one bit each (1 << fd; standard_streams.h), and the executable's
// read-ahead, which its find service uses from then on (find.h: FindShareReadAhead); it
// returns the exit status. The two are built together, from the same sources.
using PROGRAMENTRY = int (*)(int argc, char** argv, unsigned closedStreams, ReadAhead* readAhead);
inline constexpr char kProgramEntry[] = "CobblebyProgramEntry";

// While it loads, the executable's find service reads ahead under the folder the command line
// names (find.h: FindReadAheadAtStart), when the limits on address space and descriptors leave
// room for its workers.
//
// Loads the shared object named module, found through the executable's own library search
// path whoever intercepts the loader, with all its libraries bound now, and returns what its
// entry returns. When it cannot be loaded, or has no entry, the process ends with status 1
// after one line on standard error: "name: Out of memory." when the address space or memory
// ran short, otherwise "name: " and the loader's reason, name being the executable's file name
// without its extension. Memory that runs out in the constructors of what is loaded ends it
// the same way.
int RunProgramModule(const char* module, int argc, char** argv);
