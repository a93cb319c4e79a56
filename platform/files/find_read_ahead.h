#pragma once

// The find service's read-ahead (read_ahead.h), as its callers set it going and stop it:
// worker threads that list folders ahead of the walks, which give the same entries in the same
// order whatever the workers do.

#include <string_view>

class ReadAhead;

// Sets how many worker threads list folders ahead of the walks: 0 leaves every folder to be
// read on the caller's thread as it is enumerated, and a negative count, the default, chooses
// by the processors the process may use. Enumerations give the same entries in the same order
// whatever the count. Stops the workers running now; the next walk starts them.
void SetFindReadAheadWorkers(int count);

// Whether the workers always share the examining of a large folder's entries, as they do when
// its entries take as long to examine as a disk takes; otherwise the worker that reads a folder
// examines its entries alone when they come from memory. Enumerations give the same entries in
// the same order either way; tests set it, as their folders are always in memory.
void SetFindReadAheadExamineTogether(bool always);

// Stops the read-ahead and gives up the kept descriptor: when it returns, no worker thread runs
// and, with no enumeration open, no descriptor of the find service is. The next walk starts the
// workers again.
void FindStopReadAhead();

// How many read-ahead worker threads are running now.
int FindReadAheadThreadCount();

// Begins reading ahead under folder, read as the find service reads the folder of a search
// string, before any walk asks for it: the start-up of a program that will walk that folder
// first. The first walk that opens the same folder through its path then takes what was read,
// its own listing included, each listing checked to be still its folder's as it is taken; any
// other walk that opens a folder through its path ends that read-ahead unused. Nothing begins
// when folder does not open, when no workers are wanted or when none can be started.
void FindReadAheadAtStart(std::string_view folder);

// The read-ahead of this find service, to be shared with another module's (platform/files/
// program_module.h), and the one given, which this find service uses from then on in place of
// its own. FindShareReadAhead is called before any other call of the find service, with a
// read-ahead of the same build that outlives every call; this find service stops it as the
// module's statics are destroyed.
ReadAhead* FindReadAheadToShare();
void FindShareReadAhead(ReadAhead* shared);
