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
// A name whose spelling does not fit the record's MAX_PATH bytes with its NUL is spelt in
// fewer: a folder by its key in the process's name table (name_keys.h), after the '.' it
// begins with, if any, so that a path joined from the record searches that folder; a file by
// the whole characters that fit, since only its record counts.

#include "platform/base/win32/windows_sdk.h"

// Whether a folder with these attributes and this reparse tag may be entered.
bool MayEnter(DWORD attributes, DWORD reparseTag);

// Fills data from wide. Throws std::bad_alloc when memory runs out, with data unspecified.
void FillAnsiRecord(const WIN32_FIND_DATAW& wide, WIN32_FIND_DATAA* data);
