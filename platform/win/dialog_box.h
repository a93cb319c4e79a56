#pragma once

// A modal dialog from the program's resources, from creation to destruction. The owner is
// disabled while the dialog runs and enabled and activated again however the run ends; the
// dialog is built from its template (dialog_builder.h), WM_INITDIALOG goes to the dialog
// procedure with dwInitParam, the modal loop runs until EndDialog, and the window is hidden and
// destroyed.

#include "platform/base/winhandles.h"

// EndDialog's result, or -1 when hInstance is not the program's module, the template does not
// exist, WM_INITDIALOG destroyed the dialog, or the window went without EndDialog.
INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                        DLGPROC lpDialogFunc, LPARAM dwInitParam);
