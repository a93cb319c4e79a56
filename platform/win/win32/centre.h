#pragma once

// Centring a dialog whose template places it at (0, 0) without a centring style, as the
// program's dialogs expect once their initialisation returns: over its owner when the owner is
// visible and not minimised, otherwise in the work area of the owner's monitor (or the
// primary one), and kept inside that work area.

#include "platform/base/win32/windows_sdk.h"

void CentreDialog(HWND hDlg);

// Moves a window that reaches past its monitor's work area back inside it, its top left
// first, keeping its size; one inside is left where it is.
void KeepInsideWorkArea(HWND hWnd);
