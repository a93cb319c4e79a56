#pragma once

// Blocks of memory handed between a program and the system by handle, as the clipboard takes
// its data. GlobalAlloc makes a block of the size asked for, its bytes unset, owned by the
// caller until GlobalFree, or until a call that takes it over (SetClipboardData) says it has;
// GMEM_MOVEABLE, the kind of block the clipboard takes, is the one flag there is. GlobalLock
// gives the block's first byte, valid until the block is freed; GlobalUnlock balances it. A
// handle that names no live block makes each call fail: GlobalLock and GlobalSize yield nullptr
// and 0, GlobalFree gives the handle back. Memory that runs out makes GlobalAlloc yield nullptr.

#include <cstddef>
#include <string_view>

#include "platform/base/wintypes.h"

using HGLOBAL = HANDLE;

constexpr UINT GMEM_MOVEABLE = 0x0002;

HGLOBAL GlobalAlloc(UINT uFlags, std::size_t dwBytes);
void* GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);
std::size_t GlobalSize(HGLOBAL hMem);
// nullptr once the block is freed; the handle itself when it names no block.
HGLOBAL GlobalFree(HGLOBAL hMem);

// For the layer: the block's bytes, empty for a handle that names none.
std::string_view GlobalBytes(HGLOBAL hMem);
