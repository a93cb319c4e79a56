#pragma once

// A dialog window: a QDialog whose input the layer turns into messages. Keys: Enter clicks the
// focused push button or else the default one (IDOK without one), Esc sends IDCANCEL, Alt+F4
// and the caption's close box send SC_CLOSE, F1 sends ID_HELP, and a right-click, Alt+Space,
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
#include "platform/win/menu_object.h"
#include "platform/win/window_object.h"

struct DialogTemplate;

class DialogWindow : public WindowObject {
public:
    DialogWindow(const DialogTemplate& dlgTemplate, WindowObject* pOwner);
    ~DialogWindow() override;

    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    QDialog* Dialog() const;
    UINT TemplateId() const { return m_nTemplateId; }

    // The system menu, made on first use; nullptr without WS_SYSMENU.
    MenuObject* SystemMenu();
    void RevertSystemMenu();

    void EndModal(LRESULT nResult);
    bool ModalEnded() const { return m_bModalEnded; }
    LRESULT ModalResult() const { return m_nModalResult; }

    HICON Icon(WPARAM nKind) const { return nKind == ICON_SMALL ? m_hIconSmall : m_hIconBig; }

    // Paints through WM_PAINT with pPainter as the paint's device (a paint event, or a test
    // rendering into an image).
    void PaintWith(QPainter* pPainter, QRect area);
    // The device context of the paint in progress (one that draws nothing outside a paint).
    HDC PaintContext() { return &m_paintContext; }

    // The command a press of Enter sends when no push button has the focus.
    WindowObject* DefaultButton() const;

private:
    void ApplyText() override;
    void UpdateWindowIcon();

    UINT m_nTemplateId;
    std::unique_ptr<MenuObject> m_pSystemMenu;
    bool m_bModalEnded = false;
    LRESULT m_nModalResult = -1;
    HICON m_hIconBig = nullptr;
    HICON m_hIconSmall = nullptr;
    DeviceContext m_paintContext;
};

// For tests and tools: paints the dialog's own WM_PAINT into image (sized to the client area).
void RenderDialogPaint(HWND hDialog, QImage& image);
