/*
 * Moves values between dialog controls and members in the direction set by the exchange's flag.
 * UpdateData creates the exchange and runs DoDataExchange, where PrepareCtrl records the control
 * in use and a failed check throws through Fail back to UpdateData. A DDV check has to come right
 * after the DDX call for its own control, or the focus goes to a different one.
 */
#include "platform/afx/ddx.h"

#include <string>

#include "platform/afx/wnd.h"
#include "platform/base/winmsg.h"
#include "platform/text/codepage.h"
#include "platform/text/itoa.h"
#include "platform/win/msgbox.h"
#include "platform/win/window_api.h"

namespace {

// The layer's own message for a text over its limit; %1 stands for the limit.
constexpr std::string_view kMaxCharsFormat = "Please enter no more than %1 characters.";

std::size_t CharacterCount(LPCSTR lpsz) {
    std::size_t nCount = 0;
    for (; *lpsz != '\0'; lpsz = CharNextA(lpsz))
        ++nCount;
    return nCount;
}

std::string FormatWithOne(std::string_view format, std::string_view value) {
    std::string result(format);
    // Only the first %1 is replaced; a format without one comes back unchanged.
    if (std::size_t at = result.find("%1"); at != std::string::npos)
        result.replace(at, 2, value);
    return result;
}

} // namespace

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND hControl = GetDlgItem(m_pDlgWnd ? m_pDlgWnd->m_hWnd : nullptr, nIDC);
    m_hWndLastControl = hControl;
    return hControl;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate)
        SetFocus(m_hWndLastControl);
    // The throw skips the rest of DoDataExchange, but members already copied keep their new
    // values.
    throw CUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // Returns before PrepareCtrl when already attached, so the control that Fail would focus stays
    // the earlier one.
    if (rControl.m_hWnd != nullptr)
        return;
    if (HWND hControl = pDX->PrepareCtrl(nIDC))
        rControl.SubclassWindow(hControl);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hControl = pDX->PrepareCtrl(nIDC);
    if (hControl == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = AfxGetWindowText(hControl);
        return;
    }
    if (AfxGetWindowText(hControl) != value)
        SetWindowTextA(hControl, value);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (!pDX->m_bSaveAndValidate || CharacterCount(value) <= static_cast<std::size_t>(nChars))
        return;
    // Fits the longest 32-bit value, -2147483648: 11 characters and the terminating null.
    char szLimit[12];
    _itoa(nChars, szLimit, 10);
    std::string message = FormatWithOne(kMaxCharsFormat, szLimit);
    AfxMessageBox(message.c_str(), MB_ICONEXCLAMATION);
    pDX->Fail();
}

// The window class's entry into data exchange lives with the exchange, so that CWnd needs nothing
// of it.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}
