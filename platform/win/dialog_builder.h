#pragma once

// Building a dialog from its template: the window with its caption, font, styles and size, its
// controls in template (tab) order, then WM_INITDIALOG. When that returns TRUE the focus goes
// to the first visible, enabled control with WS_TABSTOP. The window is then centred, over its
// owner when the owner is visible and not minimised, else in the screen's available area, and
// kept inside that area; a template with WS_VISIBLE is shown.

#include "platform/base/winhandles.h"

struct DialogTemplate;

// The new dialog, or nullptr when WM_INITDIALOG destroyed it. WM_INITDIALOG, with initParam,
// goes to dialogProc, which attaches the window's object (window_procedure.h) before it handles
// anything; without a dialogProc it goes to the window itself. Allocation failure throws
// std::bad_alloc with nothing left over.
HWND CreateDialogFromTemplate(const DialogTemplate& dlgTemplate, HWND owner, DLGPROC dialogProc,
                              LPARAM initParam);
