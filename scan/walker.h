#pragma once

// The folder walker: enumerates one folder's entries through the find service, builds each
// entry's full path, and hands it to one of two visitors.
//
// An entry is a subfolder when it carries FILE_ATTRIBUTE_DIRECTORY and its name does not
// begin with '.'; every other entry, "." and ".." and folders such as ".cache" included, is a
// file entry and goes to the file visitor in every mode. Subfolders go by the mode:
//   WALK_FILES       ignored;
//   WALK_RECURSIVE   phase 0, then walked with the same pattern, visitors and mode, then
//                    phase 1 (the phase-1 call sees this level's record and path again);
//   WALK_SUBFOLDERS  phase 0 only, never descended into.
// Either visitor may be null. A visitor sees the path only for the duration of its call, and
// cannot stop or steer the walk.
//
// A folder that cannot be enumerated yields no visitor call at all and reports nothing; a
// failure part-way through a folder ends that folder as its end would. Full paths are joined
// with one '\' unless the folder is empty or already ends with '\' or '/'. Paths of up to
// 4,095 bytes are walked; an entry whose full path would be longer is skipped. The walk
// allocates nothing and holds no state between calls. The find service throws nothing: memory
// running out inside it fails just the enumeration that met it, so the walk still returns. An
// exception thrown by a visitor leaves the walk with every enumeration closed.

#include "platform/base/wintypes.h"

typedef void (*FileVisitor)(const WIN32_FIND_DATAA* pFindData, LPCSTR pszPath);
typedef void (*SubfolderVisitor)(const WIN32_FIND_DATAA* pFindData, LPCSTR pszPath, int nPhase);

enum WalkMode { WALK_FILES = 0, WALK_RECURSIVE = 1, WALK_SUBFOLDERS = 2 };

// The longest full path the walker builds, with its NUL.
const int WALK_PATH_MAX = 4096;

void WalkFolder(LPCSTR pszFolder, LPCSTR pszPattern, FileVisitor pfnFile,
                SubfolderVisitor pfnSubfolder, WalkMode nMode);
