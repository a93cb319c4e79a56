#pragma once

// The window services: messages, window text, visibility and geometry. A handle that names no
// live window (nullptr, or a window already destroyed) is refused: the call does nothing and
// returns FALSE, 0 or an empty text.
//
// Window text is kept as the exact bytes it was set with, in the process's ANSI code page;
// GetWindowTextA returns those bytes. What a person sees is the text converted for display.
//
// A modal run, from DialogBoxParamA to its result, goes through five files of this layer:
// dialog_box.cpp makes the dialog and runs it, modal_loop.cpp is the loop that delivers the
// messages, msgqueue.cpp the posted messages it takes them from, dispatch.cpp the handler each
// is delivered in, and modal_state.cpp which runs are open and how each ended (EndDialog).

#include "platform/base/winhandles.h"

// Appends a message to the program's posted-message queue; the modal loop delivers it later.
// FALSE for a handle that names no window. Allocation failure throws std::bad_alloc.
BOOL PostMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Calls the window's procedure at once and returns its result; 0 for a handle that names no
// window. Exceptions from the procedure pass through to the caller.
LRESULT SendMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The default processing of a message for the window's kind.
LRESULT DefWindowProcA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

BOOL IsWindow(HWND hWnd);

// Sets the window's text (a dialog's caption, a control's text) and shows it. FALSE for a
// handle that names no window.
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
// Copies at most nMaxCount - 1 bytes of the text and a NUL; returns the bytes copied.
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
int GetWindowTextLengthA(HWND hWnd);

// SW_HIDE, SW_SHOW, SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_RESTORE. Returns whether the window
// was visible before.
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsIconic(HWND hWnd);
// The client area's size in pixels, at (0, 0).
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
// Enables or disables input to the window; returns whether it was disabled before.
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);

// Gives the window the keyboard focus; returns nullptr, the layer keeping no record of the
// window that had it.
HWND SetFocus(HWND hWnd);
// The program's windows are all modal dialogs, so the active one is the dialog whose modal run is
// innermost; nullptr when no run is going on.
HWND GetActiveWindow();
// Asks the display to activate the window; returns the window that was active.
HWND SetActiveWindow(HWND hWnd);

// The dialog's control with the given number, or nullptr.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);

// Ends a modal dialog's run: its modal loop returns nResult once the current message is done.
BOOL EndDialog(HWND hDlg, LPARAM nResult);

// Destroys the window and its controls; messages still queued for them are dropped.
BOOL DestroyWindow(HWND hWnd);
