#pragma once

// A dialog whose static texts are shown whole, laid out by the same rule as on Linux
// (layout_plan.h): the dialog templates' widths date from 32-bit figures, and with 64-bit
// counts a real folder's figures pass them. A text that does not fit grows from the edge it is
// aligned to into the free space on its open side (a right-aligned one to the left, a
// left-aligned one to the right, a centred one both ways); past a neighbour or the dialog's
// edge, the dialog grows where the fewest controls are cut and whole columns move on together.
// A text without word wrap (the folder's name) is cut at its edge as the template has it. While
// every text fits, every control and the dialog keep the template's rectangles exactly.

#include <string>
#include <vector>

#include "platform/base/win32/windows_sdk.h"
#include "platform/win/layout_plan.h"

class StaticFit {
public:
    // Takes the dialog's controls as they stand now as the template's layout, lays them out
    // for their present texts, and from then on again whenever a static text's text or font
    // changes. The dialog's controls must exist. The object does not own the dialog, and the
    // dialog may be destroyed before it.
    explicit StaticFit(HWND hDlg);
    // Hands every static text that is still there its own procedure back (or, when another
    // procedure has been put over it since, leaves it forwarding to its own).
    ~StaticFit();
    StaticFit(const StaticFit&) = delete;
    StaticFit& operator=(const StaticFit&) = delete;

    // Places every control and sizes the dialog for the texts they show now, and paints what
    // moved at once: while the program scans, its posted messages keep the system from
    // painting. A dialog on the screen that grows is kept inside its monitor's work area.
    void Arrange();

private:
    struct Control {
        HWND hWnd; // null once the control is gone
        LayoutRect rect;
        TextGrowth across;
        bool bText;
        // What the text last measured needed, and in which font: a scan changes a few figures
        // at a time, and the others need not be measured again.
        std::string measuredText;
        HFONT hMeasuredFont;
        LayoutSize needed;
    };

    static LayoutSize NeededBy(Control& control);
    void Forget(HWND hWnd);
    static LRESULT CALLBACK FittingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hDlg;
    LayoutSize m_client;
    LayoutSize m_gap;
    std::vector<Control> m_controls;
};
