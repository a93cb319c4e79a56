#pragma once

// The find service: enumerating the entries of one folder that match a name pattern.
//
// The search string is a folder and a pattern ('*' and '?' wildcards; "*.*" matches every name),
// joined as the walker joins them. Where it is the join of an entry an enumeration handed out
// (the entry the innermost open enumeration returned last, or a subfolder of the most recent
// top folder that no walk has entered yet), it names exactly that entry, opened in the folder
// that listed it and nowhere else, whatever bytes the name holds ('\' anywhere, or a lone lead
// byte last). Any other search string is read as a path: the pattern follows the last '\' or
// '/' byte, and in the folder every '\' stands for '/' unless a name holding it opens
// (path_resolve.h). An empty folder is the current directory.
//
// Entries come in the directory's own order, "." and ".." included. A directory entry carries
// FILE_ATTRIBUTE_DIRECTORY and size 0; everything else, symbolic links included (they are
// never followed), carries its own 64-bit size. Entries are examined relative to the open
// directory and never opened. An entry that cannot be examined (it vanished, or the folder may
// be listed but not searched) is skipped.
//
// No call throws. Memory running out inside the service fails the call that met it as a folder
// that cannot be read would fail it, with the last error ERROR_NOT_ENOUGH_MEMORY; an
// enumeration that failed so part-way is closed as usual.

#include <string_view>

#include "platform/base/wintypes.h"
#include "platform/files/last_error.h"

class ReadAhead;

// Opens an enumeration and fills data with its first matching entry. Returns
// INVALID_HANDLE_VALUE, with data unspecified, when the folder is missing, is not a folder,
// cannot be read, has no matching entry, or would close a cycle: it is a folder whose own
// enumeration is still open, one such an enumeration was found in, or, for a name in the folder
// the latest walk began at, that folder itself (bound onto its own subfolder). The last error
// (last_error.h) then says why: the folder's own failure, ERROR_PATH_NOT_FOUND for a cycle,
// ERROR_FILE_NOT_FOUND for a folder with no matching entry, ERROR_NOT_ENOUGH_MEMORY when memory
// ran out. A handle returned must be given to FindClose.
HANDLE FindFirstFileA(LPCSTR searchString, WIN32_FIND_DATAA* data);

// Fills data with the next matching entry. Returns FALSE at the end and on any error, which
// the program does not tell apart; the last error is ERROR_NO_MORE_FILES, or
// ERROR_NOT_ENOUGH_MEMORY.
BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);

// Ends the enumeration and releases its descriptor, even when memory has run out. FALSE for a
// handle that is not open.
BOOL FindClose(HANDLE find);

// How many enumerations are open now; a finished walk leaves none.
int OpenEnumerationCount();

// A finished walk leaves at most one descriptor open: that of the folder most recently opened
// through its path (the top of a walk), kept so that the walks of the folders found in it open
// theirs relative to it in one call. It is given up when another folder takes its place, when
// descriptors run out, and by this call, after which no descriptor of the find service remains
// open; the folder is reopened through its path when it is needed again. Harmless when nothing
// is kept.
void FindReleaseKeptDescriptor();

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
