/*
 * Chooses the device context a window paints with and draws icons through such a context.
 * BeginPaint also reports the area to paint, and EndPaint has nothing to release.
 */
#include "platform/win/paint.h"

#include <QPainter>

#include "platform/win/device_context.h"
#include "platform/win/dialog_window.h"
#include "platform/win/icon_object.h"

namespace {

// The context handed out when a window that is not painting asks for one; it draws nothing.
DeviceContext g_idleContext;

} // namespace

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint) {
    HDC dc = &g_idleContext;
    if (WindowObject::IsLive(hWnd) && hWnd->Kind() == WindowKind::Dialog)
        dc = static_cast<DialogWindow*>(hWnd)->PaintContext();
    if (lpPaint) {
        QRect area = dc->Area();
        lpPaint->hdc = dc;
        // QRect's right() and bottom() are the last pixels inside, a RECT's the first outside:
        // columns 0 to 9 give right 10.
        lpPaint->rcPaint = {area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    }
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*) {
    return TRUE;
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon) {
    if (hDC == nullptr || hIcon == nullptr)
        return FALSE;
    if (QPainter* painter = hDC->Painter())
        painter->drawImage(x, y, hIcon->Large());
    return TRUE;
}
