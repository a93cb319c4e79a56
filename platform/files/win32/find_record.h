#pragma once

// The record the walker reads, made from the wide find service's: the same attributes, times,
// sizes and reparse tag (dwReserved0), the name in its ANSI spelling (ansi_spelling.h), and
// FILE_ATTRIBUTE_DIRECTORY taken off a folder the walk must never enter.
//
// A folder is never entered when it is a name-surrogate reparse point (a junction, a symbolic
// link, a mount point: what may lead elsewhere in the tree, or round it), or a reparse point
// whose tag the system does not give (Wine gives none for its links): it is a file entry of
// its own size. Every other reparse point (cloud files, deduplicated and compressed-on-disk
// folders) holds its content in place and is walked like any folder.
//
// A name whose spelling does not fit the record's MAX_PATH bytes with its NUL can name no
// path: a file entry keeps the characters that fit, since only its record counts; a folder
// cannot be entered by it, and its record is not made.

#include "platform/base/win32/windows_sdk.h"

// Whether a folder with these attributes and this reparse tag may be entered.
bool MayEnter(DWORD attributes, DWORD reparseTag);

// Fills data from wide; false, with data unspecified, for a folder whose name does not fit.
bool FillAnsiRecord(const WIN32_FIND_DATAW& wide, WIN32_FIND_DATAA* data);
