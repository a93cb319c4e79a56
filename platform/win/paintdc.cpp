/*
 * Supplies paint contexts, either straight from BeginPaint or held by a CPaintDC, whose
 * constructor begins the paint and whose destructor ends it.
 */
#include "platform/win/paintdc.h"

#include <QPainter>

#include "platform/afx/wnd.h"
#include "platform/win/device_context.h"
#include "platform/win/dialog_window.h"
#include "platform/win/icon_object.h"

namespace {

// The context handed out when a window that is not painting asks for one; it draws nothing.
DeviceContext g_idleContext;

} // namespace

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint) {
    HDC hDC = &g_idleContext;
    if (WindowObject::IsLive(hWnd) && hWnd->GetKind() == WindowObject::Kind::Dialog)
        hDC = static_cast<DialogWindow*>(hWnd)->PaintContext();
    if (lpPaint) {
        QRect area = hDC->Area();
        lpPaint->hdc = hDC;
        lpPaint->rcPaint = {area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    }
    return hDC;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*) {
    return TRUE;
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon) {
    if (hDC == nullptr || hIcon == nullptr)
        return FALSE;
    // A context without a painter, such as one outside a paint, draws nothing and still counts as
    // success.
    if (QPainter* pPainter = hDC->Painter())
        pPainter->drawImage(x, y, hIcon->Large());
    return TRUE;
}

// The handle is copied so that the destructor need not read pWnd again.
CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
    m_hDC = BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
    EndPaint(m_hWnd, &m_ps);
}
