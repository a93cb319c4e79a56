#pragma once

// A dialog window: a QDialog whose input the layer turns into messages. Keys: Enter clicks the
// focused push button or else the default one (IDOK without one), Esc sends IDCANCEL, Alt+F4
// and the caption's close box send SC_CLOSE, F1 sends ID_HELP, Ctrl+C sends ID_EDIT_COPY (a
// dialog without a handler for it does nothing), and a right-click, Alt+Space,
// Shift+F10 or the Menu key open the system menu. While the dialog is disabled (it owns an
// open dialog) it takes no input.
//
// Default processing: SC_CLOSE becomes WM_CLOSE and WM_CLOSE becomes IDCANCEL; SC_MOVE starts
// a move through the window manager; WM_SETICON sets the window's icons; WM_PAINT paints
// nothing of its own; WM_ICONERASEBKGND fills the background.

#include <QDialog>
#include <memory>

#include "platform/base/winmsg.h"
#include "platform/win/device_context.h"
#include "platform/win/dialog_layout.h"
#include "platform/win/menu_object.h"
#include "platform/win/window_object.h"

struct DialogTemplate;

class DialogWindow : public WindowObject {
public:
    DialogWindow(const DialogTemplate& dlgTemplate, WindowObject* owner);
    ~DialogWindow() override;

    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    QDialog* Dialog() const;

    // The system menu, made on first use; nullptr without WS_SYSMENU.
    MenuObject* SystemMenu();
    void RevertSystemMenu();

    HICON Icon(WPARAM kind) const { return kind == ICON_SMALL ? m_iconSmall : m_iconBig; }

    // Paints through WM_PAINT with painter as the paint's device (a paint event, or a test
    // rendering into an image).
    void PaintWith(QPainter* painter, QRect area);
    // The device context of the paint in progress (one that draws nothing outside a paint).
    HDC PaintContext() { return &m_paintContext; }

    // The command a press of Enter sends when no push button has the focus.
    WindowObject* DefaultButton() const;

    // Where the controls go: the builder records them, and a static text that shows a new
    // text has the dialog arranged anew, so that the text is shown whole.
    DialogLayout& Layout() { return m_layout; }

private:
    void ApplyText() override;
    void UpdateWindowIcon();

    std::unique_ptr<MenuObject> m_systemMenu;
    HICON m_iconBig = nullptr;
    HICON m_iconSmall = nullptr;
    DeviceContext m_paintContext;
    DialogLayout m_layout;
};

// For tests and tools: paints the dialog's own WM_PAINT into image (sized to the client area).
void RenderDialogPaint(HWND dialog, QImage& image);
