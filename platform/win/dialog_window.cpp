#include "platform/win/dialog_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "platform/base/winmsg.h"
#include "platform/base/winstyle.h"
#include "platform/win/controls.h"
#include "platform/win/dispatch.h"
#include "platform/win/icon_object.h"
#include "platform/win/modal_loop.h"
#include "platform/win/paintdc.h"
#include "platform/win/resource_data.h"
#include "platform/win/window_api.h"

namespace {

// Qt takes "[*]" in a window title as the place of a modified mark; doubling it shows it.
QString LiteralTitle(QString title) {
    return title.replace(u"[*]"_qs, u"[*][*]"_qs);
}

class DialogWidget : public QDialog {
public:
    DialogWidget(DialogWindow* pWindow, QWidget* pOwner) : QDialog(pOwner), m_pWindow(pWindow) {}

protected:
    void keyPressEvent(QKeyEvent* pEvent) override {
        if (!IsWindowEnabled(m_pWindow))
            return;
        const int nKey = pEvent->key();
        const auto mods = pEvent->modifiers() & ~Qt::KeypadModifier;
        if ((nKey == Qt::Key_Return || nKey == Qt::Key_Enter) && mods == Qt::NoModifier) {
            PressDefault();
        } else if (nKey == Qt::Key_Escape && mods == Qt::NoModifier) {
            Command(IDCANCEL, GetDlgItem(m_pWindow, IDCANCEL));
        } else if (nKey == Qt::Key_F4 && mods == Qt::AltModifier) {
            DispatchMessageGuarded(m_pWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (nKey == Qt::Key_F1 && mods == Qt::NoModifier) {
            DispatchMessageGuarded(m_pWindow, WM_COMMAND, ID_HELP, 0);
        } else if ((nKey == Qt::Key_Space && mods == Qt::AltModifier) ||
                   (nKey == Qt::Key_F10 && mods == Qt::ShiftModifier) || nKey == Qt::Key_Menu) {
            TrackSystemMenu(m_pWindow, mapToGlobal(QPoint(0, 0)));
        } else {
            QWidget::keyPressEvent(pEvent);
        }
    }

    void closeEvent(QCloseEvent* pEvent) override {
        // The window closes only through its dialog's own handling of SC_CLOSE.
        pEvent->ignore();
        if (IsWindowEnabled(m_pWindow))
            DispatchMessageGuarded(m_pWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    }

    void contextMenuEvent(QContextMenuEvent* pEvent) override {
        if (IsWindowEnabled(m_pWindow))
            TrackSystemMenu(m_pWindow, pEvent->globalPos());
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_pWindow->PaintWith(&painter, rect());
    }

    void changeEvent(QEvent* pEvent) override {
        if (pEvent->type() == QEvent::WindowStateChange)
            update();
        if (pEvent->type() == QEvent::ActivationChange && isActiveWindow())
            PassActivationOn();
        QDialog::changeEvent(pEvent);
    }

private:
    // A disabled dialog that is activated (clicked on) hands the activation to the dialog it
    // is waiting for, so that keys go where they can be handled.
    void PassActivationOn() {
        if (IsWindowEnabled(m_pWindow))
            return;
        HWND hModal = ActiveModalDialog();
        if (hModal == nullptr || hModal == m_pWindow || !IsWindowVisible(hModal))
            return;
        QPointer<QWidget> pTarget = hModal->Widget();
        QTimer::singleShot(0, pTarget, [pTarget] {
            if (pTarget) {
                pTarget->raise();
                pTarget->activateWindow();
            }
        });
    }

    void PressDefault() {
        if (WindowObject* pButton = m_pWindow->DefaultButton()) {
            if (pButton->Widget() && pButton->Widget()->isEnabled())
                Command(pButton->Id(), pButton);
            return;
        }
        Command(IDOK, nullptr);
    }

    void Command(int nId, HWND hControl) {
        DispatchMessageGuarded(m_pWindow, WM_COMMAND,
                               MAKEWPARAM(static_cast<WORD>(nId), BN_CLICKED),
                               reinterpret_cast<LPARAM>(hControl));
    }

    DialogWindow* m_pWindow;
};

Qt::WindowFlags FlagsFor(const DialogTemplate& dlgTemplate) {
    // A window with WS_EX_APPWINDOW is an ordinary top-level window, so that it has its own
    // taskbar entry; every other dialog is a dialog of its owner.
    Qt::WindowFlags flags = (dlgTemplate.dwExStyle & WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint;
    if (dlgTemplate.dwStyle & WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (dlgTemplate.dwStyle & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (dlgTemplate.dwStyle & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (dlgTemplate.dwStyle & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

} // namespace

DialogWindow::DialogWindow(const DialogTemplate& dlgTemplate, WindowObject* pOwner)
    : WindowObject(Kind::Dialog, 0, dlgTemplate.dwStyle, dlgTemplate.dwExStyle, pOwner),
      m_nTemplateId(dlgTemplate.nId) {
    QWidget* pOwnerWidget = pOwner ? pOwner->Widget() : nullptr;
    auto* pWidget = new DialogWidget(this, pOwnerWidget);
    pWidget->setWindowFlags(FlagsFor(dlgTemplate));
    // An owned dialog blocks input to its owner's window while it is shown.
    if (pOwnerWidget)
        pWidget->setWindowModality(Qt::WindowModal);
    pWidget->setSizeGripEnabled(false);
    SetWidget(pWidget);
    SetText(dlgTemplate.pszCaption ? dlgTemplate.pszCaption : "");
    ApplyText();
}

DialogWindow::~DialogWindow() {
    DestroyChildren();
    DeleteWidget();
}

QDialog* DialogWindow::Dialog() const {
    return static_cast<QDialog*>(Widget());
}

void DialogWindow::ApplyText() {
    if (QWidget* pWidget = Widget())
        pWidget->setWindowTitle(LiteralTitle(DisplayText(Text(), false)));
}

MenuObject* DialogWindow::SystemMenu() {
    if (!(Style() & WS_SYSMENU))
        return nullptr;
    if (!m_pSystemMenu)
        m_pSystemMenu = std::make_unique<MenuObject>();
    return m_pSystemMenu.get();
}

void DialogWindow::RevertSystemMenu() {
    if (m_pSystemMenu)
        m_pSystemMenu->SetStandardSystemItems();
}

void DialogWindow::EndModal(LRESULT nResult) {
    m_bModalEnded = true;
    m_nModalResult = nResult;
}

WindowObject* DialogWindow::DefaultButton() const {
    for (const auto& pChild : Children()) {
        if (pChild->GetKind() == Kind::Button &&
            static_cast<const ButtonControl&>(*pChild).IsDefault())
            return pChild.get();
    }
    return nullptr;
}

void DialogWindow::PaintWith(QPainter* pPainter, QRect area) {
    m_paintContext = DeviceContext(pPainter, area);
    DispatchMessageGuarded(this, WM_PAINT, 0, 0);
    m_paintContext = DeviceContext();
}

void DialogWindow::UpdateWindowIcon() {
    QIcon icon;
    if (m_hIconBig)
        icon.addPixmap(QPixmap::fromImage(m_hIconBig->Large()));
    if (m_hIconSmall)
        icon.addPixmap(QPixmap::fromImage(m_hIconSmall->Small()));
    if (QWidget* pWidget = Widget())
        pWidget->setWindowIcon(icon);
}

LRESULT DialogWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            return SendMessageA(this, WM_CLOSE, 0, 0);
        case SC_MOVE:
            if (QWidget* pWidget = Widget(); pWidget && pWidget->windowHandle())
                pWidget->windowHandle()->startSystemMove();
            return 0;
        default:
            return 0;
        }
    case WM_CLOSE: {
        HWND hCancel = GetDlgItem(this, IDCANCEL);
        if (hCancel && !IsWindowEnabled(hCancel))
            return 0;
        return SendMessageA(this, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                            reinterpret_cast<LPARAM>(hCancel));
    }
    case WM_INITDIALOG:
        return TRUE;
    case WM_SETICON: {
        HICON hIcon = reinterpret_cast<HICON>(lParam);
        HICON& slot = wParam == ICON_SMALL ? m_hIconSmall : m_hIconBig;
        HICON hPrevious = slot;
        slot = hIcon;
        UpdateWindowIcon();
        return reinterpret_cast<LRESULT>(hPrevious);
    }
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(Icon(wParam));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(this, &ps);
        EndPaint(this, &ps);
        return 0;
    }
    case WM_ICONERASEBKGND: {
        auto* pDC = reinterpret_cast<HDC>(wParam);
        if (pDC && pDC->Painter() && Widget())
            pDC->Painter()->fillRect(pDC->Area(), Widget()->palette().color(QPalette::Window));
        return 1;
    }
    default:
        return 0;
    }
}

void RenderDialogPaint(HWND hDialog, QImage& image) {
    if (!WindowObject::IsLive(hDialog) || hDialog->GetKind() != WindowObject::Kind::Dialog)
        return;
    auto* pWindow = static_cast<DialogWindow*>(hDialog);
    QSize size = pWindow->Widget()->size();
    image = QImage(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    pWindow->PaintWith(&painter, QRect(QPoint(0, 0), size));
}
