#pragma once

// The clipboard, the toolkit's own (on X11 the CLIPBOARD selection), in the shape of the
// system calls a program makes to put text there: OpenClipboard, EmptyClipboard,
// SetClipboardData(CF_TEXT, block) and CloseClipboard.
//
// One window at a time has the clipboard open: OpenClipboard fails while it is open already.
// EmptyClipboard and SetClipboardData fail unless it is open. SetClipboardData takes CF_TEXT
// only: the block (global_memory.h) holds text in the process's ANSI code page up to its first
// NUL or its end, lines ended by CR LF or LF; the clipboard is given that text as Unicode with
// LF line ends. On success the block is the clipboard's and has been freed: the handle is
// returned and the caller must not free it; on failure it stays the caller's and nullptr is
// returned.

#include "platform/base/winhandles.h"
#include "platform/win/global_memory.h"

constexpr UINT CF_TEXT = 1;

BOOL OpenClipboard(HWND hWndNewOwner);
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
BOOL CloseClipboard();
