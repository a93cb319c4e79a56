#pragma once

// Static texts that show a figure grow to show it whole: the dialog templates' widths date from
// 32-bit figures, and with 64-bit counts a real folder's figures pass them. When a static
// text's new text is wider than the control, the control grows away from its alignment (a
// right-aligned one to the left, a left-aligned one to the right, a centred one both ways),
// and the dialog grows when the control would pass its edge. A text that fits leaves
// everything as the template has it. Texts without word wrap (the folder's name) are cut at
// their edge as the template has them, and never grow.

#include "platform/base/win32/windows_sdk.h"

// Makes every static text of the dialog grow so; called once its controls exist.
void FitStaticTextsToTheirTexts(HWND hDlg);
