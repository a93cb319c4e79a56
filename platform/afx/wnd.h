#pragma once

// CWnd: a C++ object attached to a window of the layer. Messages for an attached window go to
// WindowProc, which looks them up in the class's message map and otherwise gives them their
// default processing. The CWnd does not own the window: a dialog's window is created and
// destroyed by CDialog::DoModal, a control's with its dialog. When the window goes, m_hWnd
// becomes nullptr; when the CWnd goes first, the window is detached from it.

#include "platform/afx/msgmap.h"
#include "platform/text/cstring.h"
#include "platform/win/clipboard.h"
#include "platform/win/window_api.h"
#include "platform/win/window_procedure.h"

class CDataExchange;
class CMenu;

class CWnd : public CCmdTarget, public WindowProcedure {
public:
    CWnd() = default;
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object attached to the window, or nullptr.
    static CWnd* FromHandle(HWND hWnd);

    // Attaches the object to a window that has no object yet; FALSE otherwise.
    BOOL SubclassWindow(HWND hWnd);

    void SetWindowTextA(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
    void GetWindowTextA(CString& rString) const;
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    LRESULT SendMessageA(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessageA(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }
    // Opens the clipboard for this window; FALSE while another has it open.
    BOOL OpenClipboard() { return ::OpenClipboard(m_hWnd); }

    // The window's system menu (owned by the window), or nullptr when it has none. With
    // bRevert the menu goes back to its standard items and nullptr is returned.
    CMenu* GetSystemMenu(BOOL bRevert) const;

    // Copies the members to the controls (FALSE) or back from them with their checks (TRUE).
    // Returns FALSE when a check failed; the failure has been shown to the user.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // The entry point of every message for the attached window.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The window has gone: m_hWnd becomes nullptr.
    void WindowDestroyed() override;

    // The command handler: routes the command in the low word of wParam with the notification
    // code in the high word through the message maps. TRUE when a handler ran, FALSE when none
    // exists.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default processing of the message being handled now.
    LRESULT Default();

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();

    DECLARE_MESSAGE_MAP()

private:
    struct CurrentMessage {
        UINT message = WM_NULL;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };
    CurrentMessage m_current;
};

// The window's exact bytes; empty for a handle that names no window.
CString AfxGetWindowText(HWND hWnd);

// The framework's notice that pWnd's window has gone: the application forgets it as its main
// window.
void AfxOnWindowDestroyed(CWnd* pWnd);
