#pragma once

// How the programs end when they cannot run at all: one line on standard error, the program's
// name, a colon and what is missing, then exit status 1. Nothing is torn down on the way (the
// toolkit may be half made), so no abort and no core.

#include <string_view>

// Writes "name: what" and ends the process with status 1.
[[noreturn]] void EndForLackOf(std::string_view what);

// Ends as EndForLackOf does with "Out of memory.".
[[noreturn]] void EndOutOfMemory();

// Makes an exception of memory that escapes where none may (out of a function that must not
// throw, or out of the toolkit) end the program as EndOutOfMemory does, instead of aborting.
// Also settles the program's name now, while there is memory for it.
void EndOnEscapedOutOfMemory();
