#pragma once

// A dialog's base units: a template's positions and sizes are in dialog units, a quarter of
// the dialog font's average character width across and an eighth of its height down. The
// dialog manager places each control by them when it makes the dialog (MapDialogRect); when
// a per-monitor-aware dialog moves to a monitor of another DPI, the system gives it a font
// made for that DPI, whose base units are the template's measure there.

#include "platform/base/win32/windows_sdk.h"
#include "platform/win/layout_plan.h"

struct DialogUnits {
    int cx = 0; // the average width of "A" to "Z" and "a" to "z", rounded
    int cy = 0; // the font's height
    friend bool operator==(const DialogUnits&, const DialogUnits&) = default;
};

// The base units the dialog manager keeps for hDlg, the ones MapDialogRect uses: those of the
// font the dialog was made with. {0, 0} when hDlg is no dialog.
DialogUnits DialogUnitsOf(HWND hDlg);

// The base units the dialog manager derives from the font the control shows its text in (the
// one WM_GETFONT gives, or the system font), by its own rule. {0, 0} when it cannot be measured.
DialogUnits DialogUnitsOfFont(HWND hControl);

// A rectangle in dialog units in pixels, each of its four values rounded on its own as
// MapDialogRect rounds them; and back. Pixels placed by the same units come back as the very
// dialog units they were placed from, as long as the units are at least 4 across and 8 down
// (every font that can be read is), since the mapping then never takes two values to one.
// Units of 0 give the rectangle unchanged.
LayoutRect InPixels(const LayoutRect& rect, const DialogUnits& units);
LayoutRect InDialogUnits(const LayoutRect& rect, const DialogUnits& units);
