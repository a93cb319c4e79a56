#include "platform/win/first_paint.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/win/window_api.h"
#include "platform/win/window_object.h"

namespace {

bool OnScreen(const QWidget& widget) {
    const QWindow* handle = widget.windowHandle();
    return handle != nullptr && handle->isExposed();
}

bool Showing(const QPointer<QWidget>& widget) {
    return widget && widget->isVisible() && !widget->isMinimized();
}

} // namespace

BOOL PaintOnScreenNow(HWND window, std::chrono::milliseconds limit) {
    if (!IsWindow(window) || window->Widget() == nullptr)
        return FALSE;
    FlushWindowUpdates();
    QPointer<QWidget> widget = window->Widget()->window();
    if (!Showing(widget))
        return FALSE;
    // The timer only wakes the wait below when the time is up.
    QDeadlineTimer deadline(limit);
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(limit);
    while (Showing(widget) && !OnScreen(*widget) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!Showing(widget) || !OnScreen(*widget))
        return FALSE;
    // Input served while waiting may have changed the texts.
    FlushWindowUpdates();
    widget->repaint();
    // The display's connection sends what was painted when its events are next served.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return widget ? TRUE : FALSE;
}
