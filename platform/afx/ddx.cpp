#include "platform/afx/ddx.h"

#include <string>

#include "platform/afx/wnd.h"
#include "platform/base/winmsg.h"
#include "platform/text/codepage.h"
#include "platform/text/itoa.h"
#include "platform/win/msgbox.h"
#include "platform/win/window_object.h"

namespace {

// The layer's own message for a text over its limit; %1 stands for the limit.
constexpr std::string_view kMaxCharsFormat = "Please enter no more than %1 characters.";

std::size_t CharacterCount(std::string_view text) {
    std::size_t nCount = 0;
    for (std::size_t i = 0; i < text.size(); i += CharLength(text.substr(i)))
        ++nCount;
    return nCount;
}

std::string FormatWithOne(std::string_view format, std::string_view value) {
    std::string result(format);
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
    if (m_bSaveAndValidate && WindowObject::IsLive(m_hWndLastControl) &&
        m_hWndLastControl->Widget())
        m_hWndLastControl->Widget()->setFocus();
    throw CUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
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
        value = CString(std::string_view(hControl->Text()));
        return;
    }
    if (hControl->Text() != value.View())
        SetWindowTextA(hControl, value);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (!pDX->m_bSaveAndValidate ||
        CharacterCount(value.View()) <= static_cast<std::size_t>(nChars))
        return;
    char szLimit[12];
    _itoa(nChars, szLimit, 10);
    std::string message = FormatWithOne(kMaxCharsFormat, szLimit);
    AfxMessageBox(message.c_str(), MB_ICONEXCLAMATION);
    pDX->Fail();
}
