#pragma once

// A dialog whose static texts are shown whole, laid out by the same rule as on Linux
// (layout_plan.h): the dialog templates' widths date from 32-bit figures, and with 64-bit
// counts a real folder's figures pass them. A text that does not fit grows from the edge it is
// aligned to into the free space on its open side (a right-aligned one to the left, a
// left-aligned one to the right, a centred one both ways); past a neighbour or the dialog's
// edge, the dialog grows where the fewest controls are cut and whole columns move on together.
// A text without word wrap (the folder's name) is cut at its edge as the template has it. While
// every text fits, every control and the dialog keep the template's rectangles exactly.
//
// The template's rectangles follow the dialog's DPI. When a per-monitor-aware dialog moves to
// a monitor of another DPI, the system rescales it itself while it handles WM_DPICHANGED: it
// gives every control a font made for the new DPI (WM_SETFONT), moves the controls and sizes
// the dialog. Once it has, the template's layout is taken anew in that font (its dialog units
// in the font's base units, as the dialog manager would have made the dialog there) and the
// texts are laid out in it again.

#include <vector>

#include "platform/base/win32/windows_sdk.h"
#include "platform/win/layout_plan.h"
#include "platform/win/win32/dialog_units.h"

class StaticFit {
public:
    // Takes the dialog's controls as they stand now as the template's layout (as the dialog
    // manager placed them, in its base units: their dialog units are kept), lays them out for
    // their present texts, and from then on again whenever a static text's text or font
    // changes and once the system has rescaled the dialog for a change of DPI. The static
    // texts and the dialog are subclassed for this. The dialog's controls must exist, and its
    // static texts must show the dialog's font, as the dialog manager gives it to them. The
    // object does not own the dialog, and the dialog may be destroyed before it.
    explicit StaticFit(HWND hDlg);
    // Hands every static text that is still there, and the dialog, its own procedure back (or,
    // when another procedure has been put over it since, leaves it forwarding to its own).
    ~StaticFit();
    StaticFit(const StaticFit&) = delete;
    StaticFit& operator=(const StaticFit&) = delete;

    // Places every control and sizes the dialog for the texts they show now, and paints what
    // moved at once: the layer's modal loop paints between two steps of a scan, but the
    // system's own loops (the one that moves or sizes the window among them) paint only once
    // no posted message waits, and a scan always has its next step posted. Nothing is painted
    // when nothing moved, as for almost every figure a scan shows. A dialog on the screen that
    // grows is kept inside its monitor's work area.
    // While the system rescales the dialog for a change of DPI, it does nothing: the layout
    // is made once the system is done.
    void Arrange();

private:
    struct Control {
        HWND hWnd;        // null once the control is gone
        LayoutRect units; // the template's rectangle, in dialog units
        LayoutRect rect;  // the template's rectangle, in pixels at the dialog's DPI
        TextGrowth across;
        bool bText;
        WNDPROC super; // the procedure its subclassing replaced; null when not subclassed
        // What the text needed when it was last measured, and whether its text or font has
        // changed since (WM_SETTEXT, WM_SETFONT: the only ways a static text's text or font
        // changes). A scan changes a few figures at a time: the others are neither measured
        // nor read back again, which would cost a message to every text at every change.
        bool bStale;
        LayoutSize needed;
    };

    static LayoutSize NeededBy(Control& control);
    void Changed(HWND hWnd);
    const Control* FirstText() const;
    void FollowTheDialogFont();
    // The procedure replaced, or null when the window could not be subclassed.
    WNDPROC Subclass(HWND hWnd);
    WNDPROC SuperOf(HWND hWnd) const;
    void Release(HWND hWnd) const;
    void Forget(HWND hWnd);
    LRESULT DialogMessage(WNDPROC super, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK FittingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hDlg;
    WNDPROC m_dialogSuper = nullptr; // null once the dialog is no longer subclassed
    // The base units the template's rectangles in pixels are in, and the font of the texts
    // they were taken from.
    DialogUnits m_units;
    HFONT m_hUnitsFont = nullptr;
    LayoutRect m_clientUnits;
    LayoutSize m_client;
    LayoutSize m_gap;
    // Whether the system is rescaling the dialog for a change of DPI, and whether the DPI has
    // changed since the template's rectangles were taken.
    bool m_bRescaling = false;
    bool m_bDpiChanged = false;
    std::vector<Control> m_controls;
};
