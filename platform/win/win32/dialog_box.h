#pragma once

// Modal dialogs on Windows: the system's dialog manager runs them, from the program's dialog
// templates (res/), which the layer lays out as the system's in-memory templates. Static icons
// get their icon from the program's icons before WM_INITDIALOG reaches the dialog procedure.
// When the program runs unseen (startup.h), the dialog is never shown.

#include "platform/base/win32/windows_sdk.h"

// EndDialog's result, or -1 when hInstance is not the program's module, the name is not a
// number or no template has it, or the system cannot create the dialog.
INT_PTR CobblebyDialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam);

#define DialogBoxParamA CobblebyDialogBoxParamA
