#pragma once

// Dialog data exchange: binding controls to objects and text members, in either direction.
// Copying to a control (m_bSaveAndValidate FALSE) touches the control only when its text
// differs; copying back reads each control's exact bytes. A check that fails shows its message
// and calls Fail(), which ends the exchange with CUserException; UpdateData catches it and
// returns FALSE.

#include "platform/base/winhandles.h"
#include "platform/text/cstring.h"
#include "platform/win/user_exception.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control with number nIDC, remembered as the one a failure puts the focus on; a
    // missing control is a fault of the program's resources and yields nullptr.
    HWND PrepareCtrl(int nIDC);
    [[noreturn]] void Fail();

private:
    HWND m_hWndLastControl = nullptr;
};

// Attaches rControl to control nIDC the first time; later calls do nothing.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// When copying back, a value longer than nChars characters (character-wise in the code page)
// brings "Please enter no more than <nChars> characters." and fails the exchange.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
