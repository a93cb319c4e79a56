#pragma once

// Building a dialog from its template: the window with its caption, font, styles and size, its
// controls in template (tab) order, then WM_INITDIALOG to the attached CWnd. When that returns
// TRUE the focus goes to the first visible, enabled control with WS_TABSTOP. The window is then
// centred, over its owner when the owner is visible and not minimised, else in the screen's
// available area, and kept inside that area; a template with WS_VISIBLE is shown.

#include "platform/base/winhandles.h"

struct DialogTemplate;
class CWnd;

// The new dialog, or nullptr when WM_INITDIALOG destroyed it. pWnd (may be null) is attached
// before any message is sent. Allocation failure throws std::bad_alloc with nothing left over.
HWND CreateDialogFromTemplate(const DialogTemplate& dlgTemplate, HWND hOwner, CWnd* pWnd);

// Moves the dialog to the centre of its owner or of the screen's available area.
void CentreDialog(HWND hDialog);
