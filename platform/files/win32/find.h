#pragma once

// The find service on Windows: the system's FindFirstFileA, FindNextFileA and FindClose, with
// the two mendings the walker relies on, under the same names:
//   - a search string that the ANSI service refuses for its length (MAX_PATH bytes or more)
//     goes to the wide-character service, as "\\?\" before its full path; each name comes back
//     in the ANSI code page, and one that has no exact ANSI spelling or does not fit the
//     record's name field is skipped, since no ANSI path could name it again;
//   - a folder that is a reparse point (a junction, a symbolic link, a mount point) comes without
//     FILE_ATTRIBUTE_DIRECTORY: it is a file entry of its own size and is never descended, so a
//     junction that points back up the tree counts nothing twice.
// Otherwise every entry, "." and ".." included, is the system's record in the system's order.

#include "platform/base/win32/windows_sdk.h"

// Opens an enumeration and fills data with its first matching entry; INVALID_HANDLE_VALUE,
// with data unspecified, when there is none or the folder cannot be read. The handle must be
// given to FindClose.
HANDLE CobblebyFindFirstFileA(LPCSTR searchString, WIN32_FIND_DATAA* data);
// The next matching entry; FALSE at the end and on any error.
BOOL CobblebyFindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
// Ends the enumeration; FALSE for a handle that is not open.
BOOL CobblebyFindClose(HANDLE find);

// How many enumerations are open now; a finished walk leaves none.
int OpenEnumerationCount();

#define FindFirstFileA CobblebyFindFirstFileA
#define FindNextFileA CobblebyFindNextFileA
#define FindClose CobblebyFindClose
