// Dialog templates 102 (the summary window) and 100 (the About box).

#include "platform/base/winmsg.h"
#include "platform/base/winstyle.h"
#include "platform/win/resource_data.h"
#include "res/resource.h"

namespace {

// Shared by the items that have no number of their own, so it cannot single out one of them; an
// item that code must find needs a number from resource.h.
constexpr int NO_ID = -1;

// After the fourth field come x, y, width and height in dialog units, relative to the window's
// client area. The parts line up by sums: the progress bar ends at 7 + 171 = 178, as the About
// button does at 128 + 50, which leaves 7 units of the window's 185. The two totals start as "0 "
// because their sunken boxes reach 3 units and 1 unit further right than the figures above (121
// against 118, 165 against 164), and the blank keeps the right-aligned digits off the edge.
const DialogItemTemplate kSummaryItems[] = {
    {IDOK, "Button", "OK", 0, 7, 114, 50, 14, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP,
     0},
    {IDC_ABOUT, "Button", "About...", 0, 128, 114, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
    {IDC_FOLDER_NAME, "Static", "xxxxxxxxxxxxxx", 0, 5, 34, 69, 8,
     WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX | WS_GROUP, 0},
    {NO_ID, "Static", "Subfolders", 0, 5, 50, 34, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
    {IDC_TOP_FILES, "Static", "0", 0, 91, 33, 27, 8, WS_CHILD | WS_VISIBLE | SS_RIGHT | WS_GROUP,
     0},
    {IDC_SUB_FILES, "Static", "0", 0, 91, 50, 27, 8, WS_CHILD | WS_VISIBLE | SS_RIGHT | WS_GROUP,
     0},
    {NO_ID, "Static", "Total", 0, 5, 73, 17, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
    {IDC_TOTAL_FILES, "Static", "0 ", 0, 87, 70, 34, 11,
     WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_SUNKEN | WS_GROUP, 0},
    {IDC_TOP_SIZE, "Static", "0", 0, 132, 33, 32, 8, WS_CHILD | WS_VISIBLE | SS_RIGHT | WS_GROUP,
     0},
    {IDC_SUB_SIZE, "Static", "0", 0, 132, 50, 32, 8, WS_CHILD | WS_VISIBLE | SS_RIGHT | WS_GROUP,
     0},
    {IDC_TOTAL_SIZE, "Static", "0 ", 0, 131, 71, 34, 11,
     WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_SUNKEN | WS_GROUP, 0},
    {NO_ID, "Static", "Files", 0, 91, 18, 30, 8, WS_CHILD | WS_VISIBLE | SS_CENTER | WS_GROUP, 0},
    {NO_ID, "Static", "Size (K)", 0, 132, 18, 25, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
    {IDC_PROGRESS, "msctls_progress32", "Progress1", 0, 7, 91, 171, 14,
     WS_CHILD | WS_VISIBLE | WS_BORDER, 0},
    {IDC_SUBFOLDER_COUNT, "Static", "0", 0, 54, 50, 8, 8,
     WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
    {NO_ID, "Button", "", 0, 7, 58, 164, 9, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0},
};

// The icon item has a null text and gives its icon's number in the fourth field, which is 0 in the
// text items. The usage line lacks WS_VISIBLE, so it starts hidden and appears only if code shows
// it.
const DialogItemTemplate kAboutItems[] = {
    {NO_ID, "Static", nullptr, IDI_APP, 11, 17, 18, 20, WS_CHILD | WS_VISIBLE | SS_ICON, 0},
    {NO_ID, "Static", "Cobbleby Version 1.0", 0, 40, 10, 119, 8,
     WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX, 0},
    {NO_ID, "Static", "Copyright (C) 2026 Cobbleby", 0, 40, 25, 119, 8,
     WS_CHILD | WS_VISIBLE | WS_GROUP, 0},
    {IDOK, "Button", "OK", 0, 178, 7, 32, 14,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0},
    {NO_ID, "Static", "Usage: Cobbleby folder", 0, 65, 34, 62, 8, WS_CHILD, 0},
};

// The summary window has WS_VISIBLE and the About box does not. Dialog units derive from the font,
// so a change of font name or size rescales the whole layout.
const DialogTemplate kTemplates[] = {
    {IDD_SUMMARY, true, "Cobbleby", "MS Sans Serif", 8, 0, 0, 185, 135,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, WS_EX_APPWINDOW,
     kSummaryItems},
    {IDD_ABOUT, false, "About Cobbleby", "MS Sans Serif", 8, 0, 0, 217, 55,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, kAboutItems},
};

} // namespace

// Returns a pointer to a static template that callers must not free, or nullptr for a number that
// is not a dialog's, such as 101, which belongs to a string.
const DialogTemplate* FindDialogResource(UINT nId) {
    for (const DialogTemplate& dlgTemplate : kTemplates) {
        if (dlgTemplate.id == nId)
            return &dlgTemplate;
    }
    return nullptr;
}
