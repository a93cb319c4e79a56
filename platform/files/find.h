#pragma once

// The find service: enumerating the entries of one folder that match a name pattern.
//
// The service recognises the walker's own joins. On this system '\' is an ordinary byte of a
// name, so the text of a search string cannot say where a name the walker joined ends; and a
// folder reopened by its path from the top could have been swapped for a link since it was
// listed. So a search string that joins a folder and a name this service handed out is read as
// exactly that entry, opened as that one name in the folder that listed it (folder_open.h).
//
// The search string is a folder and a pattern ('*' and '?' wildcards; "*.*" matches every name),
// joined as the walker joins them. The joins recognised are those of the entry the innermost
// open enumeration returned last, and of a subfolder of the most recent top folder that no walk
// has entered yet, whatever bytes the name holds ('\' anywhere, or a lone lead byte last). Any
// other search string is read as a path: the pattern follows the last '\' or '/' byte, and in
// the folder every '\' stands for '/' unless a name holding it opens (path_resolve.h). An
// empty folder is the current directory.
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

#include "platform/base/wintypes.h"
#include "platform/files/find_read_ahead.h"
#include "platform/files/last_error.h"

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
