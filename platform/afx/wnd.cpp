/*
 * Connects windows to C++ objects and carries each message from WindowProc through OnWndMsg to a
 * handler in the message maps, or to DefWindowProc when there is none. Commands branch off through
 * OnCommand to OnCmdMsg. The message in progress is kept in m_current, from which the stock
 * handlers get their default processing.
 */
#include "platform/afx/wnd.h"

#include <string>

#include "platform/afx/menu.h"
#include "platform/win/menu.h"

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd() {
    DetachWindowProcedure(m_hWnd, this);
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    return dynamic_cast<CWnd*>(WindowProcedureOf(hWnd));
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // An object holds one window at a time, and m_hWnd is set only once the attachment has
    // succeeded.
    if (m_hWnd != nullptr || !AttachWindowProcedure(hWnd, this))
        return FALSE;
    m_hWnd = hWnd;
    return TRUE;
}

void CWnd::WindowDestroyed() {
    m_hWnd = nullptr;
    AfxOnWindowDestroyed(this);
}

void CWnd::GetWindowTextA(CString& rString) const {
    rString = AfxGetWindowText(m_hWnd);
}

CString AfxGetWindowText(HWND hWnd) {
    int nLength = ::GetWindowTextLengthA(hWnd);
    // The extra byte is room for the terminator; the resize then trims to the count actually
    // copied.
    std::string text(static_cast<std::size_t>(nLength) + 1, '\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextA(hWnd, text.data(), nLength + 1)));
    return CString(std::string_view(text));
}
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const {
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

void CWnd::DoDataExchange(CDataExchange*) {}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A handler may send a message that re-enters here. Restoring the outer message on every way
    // out lets a later Default in that handler still see its own.
    CurrentMessage saved = m_current;
    m_current = {message, wParam, lParam};
    struct Restore {
        CurrentMessage& slot;
        CurrentMessage value;
        ~Restore() { slot = value; }
    } restore{m_current, saved};
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        // An unhandled command falls through to DefWindowProc; a handled one answers 1, whatever
        // its handler returned.
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(GetMessageMap(), message, 0, 0);
    if (pEntry == nullptr)
        return FALSE;
    *pResult = pEntry->pfn(this, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam);
}

// The arguments are unused because Default passes on the original message, so changing them in an
// override's call has no effect.
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
HCURSOR CWnd::OnQueryDragIcon() {
    return reinterpret_cast<HCURSOR>(Default());
}
