#pragma once

// The find service on Windows, under the names the walker calls: the system's wide-character
// search, which every search string reaches as itself (find_enumeration.h):
//   - the names in a search string are taken literally, through a "\\?\" path: a name that ends
//     in '.' or a blank, or that is a device name (CON, NUL, aux.txt), is that entry, never
//     another one Win32 would make of it; paths past MAX_PATH bytes work the same way;
//   - every name comes back in its ANSI spelling (ansi_spelling.h), and a search string that
//     holds such a spelling searches the name it spells, so a name with no character in the
//     ANSI code page is still listed and entered; a folder whose spelling is too long for the
//     record comes back as a key that searches it just as well (name_keys.h);
//   - a folder that is a name-surrogate reparse point (a junction, a symbolic link, a mount
//     point) comes without FILE_ATTRIBUTE_DIRECTORY: a file entry of its own size, never
//     descended, so a junction that points back up the tree counts nothing twice. Other
//     reparse-point folders (cloud files, deduplicated ones) are folders (find_record.h).
// Otherwise every entry, "." and ".." included, is the system's record in the system's order.
// Nothing is thrown: memory running out fails the call that met it.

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
