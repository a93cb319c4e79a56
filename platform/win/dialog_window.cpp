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
#include "platform/win/button_control.h"
#include "platform/win/dispatch.h"
#include "platform/win/icon_object.h"
#include "platform/win/modal_state.h"
#include "platform/win/native_title.h"
#include "platform/win/resource_data.h"
#include "platform/win/window_api.h"

namespace {

// Qt takes "[*]" in a window title as the place of a modified mark; doubling it shows it.
QString LiteralTitle(QString title) {
    return title.replace(u"[*]"_qs, u"[*][*]"_qs);
}

class DialogWidget : public QDialog {
public:
    DialogWidget(DialogWindow* window, QWidget* owner) : QDialog(owner), m_window(window) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!IsWindowEnabled(m_window))
            return;
        const int key = event->key();
        const auto mods = event->modifiers() & ~Qt::KeypadModifier;
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
            PressDefault();
        } else if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
            Command(IDCANCEL, GetDlgItem(m_window, IDCANCEL));
        } else if (key == Qt::Key_F4 && mods == Qt::AltModifier) {
            DispatchMessageGuarded(m_window, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (key == Qt::Key_F1 && mods == Qt::NoModifier) {
            DispatchMessageGuarded(m_window, WM_COMMAND, ID_HELP, 0);
        } else if (key == Qt::Key_C && mods == Qt::ControlModifier) {
            DispatchMessageGuarded(m_window, WM_COMMAND, ID_EDIT_COPY, 0);
        } else if ((key == Qt::Key_Space && mods == Qt::AltModifier) ||
                   (key == Qt::Key_F10 && mods == Qt::ShiftModifier) || key == Qt::Key_Menu) {
            TrackSystemMenu(m_window, mapToGlobal(QPoint(0, 0)));
        } else {
            QWidget::keyPressEvent(event);
        }
    }

    void closeEvent(QCloseEvent* event) override {
        // The window closes only through its dialog's own handling of SC_CLOSE.
        event->ignore();
        if (IsWindowEnabled(m_window))
            DispatchMessageGuarded(m_window, WM_SYSCOMMAND, SC_CLOSE, 0);
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        if (IsWindowEnabled(m_window))
            TrackSystemMenu(m_window, event->globalPos());
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_window->PaintWith(&painter, rect());
    }

    void showEvent(QShowEvent* event) override {
        // Qt gives a window it has just made its title again, the application's name for an
        // empty one; this comes after that and before the window is mapped.
        if (windowTitle().isEmpty())
            EmptyNativeTitle(*this);
        QDialog::showEvent(event);
    }

    void changeEvent(QEvent* event) override {
        // The whole client area is painted again through WM_PAINT when the window is minimised,
        // maximised or restored.
        if (event->type() == QEvent::WindowStateChange)
            update();
        if (event->type() == QEvent::ActivationChange && isActiveWindow())
            PassActivationOn();
        QDialog::changeEvent(event);
    }

private:
    // A disabled dialog that is activated (clicked on) hands the activation to the dialog it
    // is waiting for, so that keys go where they can be handled.
    void PassActivationOn() {
        if (IsWindowEnabled(m_window))
            return;
        HWND modal = InnermostModalDialog();
        if (modal == nullptr || modal == m_window || !IsWindowVisible(modal))
            return;
        QPointer<QWidget> target = modal->Widget();
        // The zero timer runs from the event loop, after Qt has finished handling the present
        // activation change. Because target is also the timer's context object, the call is
        // dropped if that widget is destroyed first.
        QTimer::singleShot(0, target, [target] {
            if (target) {
                target->raise();
                target->activateWindow();
            }
        });
    }

    void PressDefault() {
        if (WindowObject* button = m_window->DefaultButton()) {
            // A disabled default button swallows the key: the return below is taken either way, so
            // IDOK is sent only when the dialog has no default button at all.
            if (button->Widget() && button->Widget()->isEnabled())
                Command(button->Id(), button);
            return;
        }
        Command(IDOK, nullptr);
    }

    void Command(int id, HWND control) {
        // The id fills the low word and the notification the high word, as WM_COMMAND expects. The
        // cast keeps 16 bits, so an id of -1 travels as 65535.
        DispatchMessageGuarded(m_window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                               reinterpret_cast<LPARAM>(control));
    }

    DialogWindow* m_window;
};

Qt::WindowFlags FlagsFor(const DialogTemplate& dlgTemplate) {
    // A window with WS_EX_APPWINDOW is an ordinary top-level window, so that it has its own
    // taskbar entry; every other dialog is a dialog of its owner.
    Qt::WindowFlags flags = (dlgTemplate.exStyle & WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
    // Stops Qt from adding its default title bar hints, so that only the buttons the template's
    // style asks for are requested below.
    flags |= Qt::CustomizeWindowHint;
    if (dlgTemplate.style & WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (dlgTemplate.style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (dlgTemplate.style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (dlgTemplate.style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

} // namespace

// The widget must be set before ApplyText, which does nothing without one. A template without a
// caption gets an empty text.
DialogWindow::DialogWindow(const DialogTemplate& dlgTemplate, WindowObject* owner)
    : WindowObject(WindowKind::Dialog, 0, dlgTemplate.style, dlgTemplate.exStyle, owner) {
    QWidget* ownerWidget = owner ? owner->Widget() : nullptr;
    auto* widget = new DialogWidget(this, ownerWidget);
    widget->setWindowFlags(FlagsFor(dlgTemplate));
    // An owned dialog blocks input to its owner's window while it is shown.
    if (ownerWidget)
        widget->setWindowModality(Qt::WindowModal);
    widget->setSizeGripEnabled(false);
    SetWidget(widget);
    SetText(dlgTemplate.caption ? dlgTemplate.caption : "");
    ApplyText();
}

DialogWindow::~DialogWindow() {
    // Deleting a QWidget also deletes the widgets parented to it, so the child windows are
    // destroyed before the dialog's own widget goes.
    DestroyChildren();
    DeleteWidget();
}

QDialog* DialogWindow::Dialog() const {
    // The cast holds because the constructor sets a DialogWidget, which is a QDialog; a null
    // widget stays null.
    return static_cast<QDialog*>(Widget());
}

void DialogWindow::ApplyText() {
    QWidget* widget = Widget();
    if (widget == nullptr)
        return;
    QString title = LiteralTitle(DisplayText(Text(), false));
    widget->setWindowTitle(title);
    if (title.isEmpty())
        EmptyNativeTitle(*widget);
}

MenuObject* DialogWindow::SystemMenu() {
    if (!(Style() & WS_SYSMENU))
        return nullptr;
    if (!m_systemMenu)
        m_systemMenu = std::make_unique<MenuObject>();
    return m_systemMenu.get();
}

void DialogWindow::RevertSystemMenu() {
    // An existing menu is refilled rather than replaced, so pointers handed out by SystemMenu stay
    // valid. If no menu has been made yet, nothing happens.
    if (m_systemMenu)
        m_systemMenu->SetStandardSystemItems();
}

WindowObject* DialogWindow::DefaultButton() const {
    for (const auto& child : Children()) {
        // The kind is tested first because the static_cast is valid only for a button. If several
        // buttons are marked as default, the first in child order wins.
        if (child->Kind() == WindowKind::Button &&
            static_cast<const ButtonControl&>(*child).IsDefault())
            return child.get();
    }
    return nullptr;
}

void DialogWindow::PaintWith(QPainter* painter, QRect area) {
    // The painter is only borrowed from the caller, so the context must be reset before returning.
    // The guarded dispatch swallows std::bad_alloc and CUserException, so the reset is reached
    // after those too.
    m_paintContext = DeviceContext(painter, area);
    DispatchMessageGuarded(this, WM_PAINT, 0, 0);
    m_paintContext = DeviceContext();
}

void DialogWindow::UpdateWindowIcon() {
    // The icon is built anew from both slots each time, so a slot that was cleared leaves no old
    // image behind. The pixmaps are made here because an IconObject holds only images.
    QIcon icon;
    if (m_iconBig)
        icon.addPixmap(QPixmap::fromImage(m_iconBig->Large()));
    if (m_iconSmall)
        icon.addPixmap(QPixmap::fromImage(m_iconSmall->Small()));
    if (QWidget* widget = Widget())
        widget->setWindowIcon(icon);
}

LRESULT DialogWindow::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SYSCOMMAND:
        // The low four bits of a WM_SYSCOMMAND code are reserved for the system's own use, so they
        // are masked off before comparing: 0xF063 is handled as 0xF060, which is SC_CLOSE.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            return SendMessageA(this, WM_CLOSE, 0, 0);
        case SC_MOVE:
            // A widget has no window handle until its native window has been created; before that
            // there is nothing to move.
            if (QWidget* widget = Widget(); widget && widget->windowHandle())
                widget->windowHandle()->startSystemMove();
            return 0;
        default:
            return 0;
        }
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(this, IDCANCEL);
        // A disabled Cancel button blocks closing by every route that ends in WM_CLOSE. A dialog
        // with no such button still gets IDCANCEL, with a null control.
        if (cancel && !IsWindowEnabled(cancel))
            return 0;
        return SendMessageA(this, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                            reinterpret_cast<LPARAM>(cancel));
    }
    case WM_INITDIALOG:
        return TRUE;
    case WM_SETICON: {
        HICON icon = reinterpret_cast<HICON>(lParam);
        // Any kind other than ICON_SMALL addresses the big icon, as in Icon(). The reference lets
        // the old handle be read and the new one stored in the same slot; a zero lParam clears it.
        HICON& slot = wParam == ICON_SMALL ? m_iconSmall : m_iconBig;
        HICON previous = slot;
        slot = icon;
        UpdateWindowIcon();
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(Icon(wParam));
    case WM_ICONERASEBKGND: {
        auto* dc = reinterpret_cast<HDC>(wParam);
        if (dc && dc->Painter() && Widget())
            dc->Painter()->fillRect(dc->Area(), Widget()->palette().color(QPalette::Window));
        // Reports the background as erased even when there was no painter and nothing was filled.
        return 1;
    }
    default:
        return 0;
    }
}

void RenderDialogPaint(HWND dialog, QImage& image) {
    // A handle that is not live or is not a dialog leaves image untouched. The liveness test comes
    // first, since Kind() may be asked only of a living object.
    if (!WindowObject::IsLive(dialog) || dialog->Kind() != WindowKind::Dialog)
        return;
    auto* window = static_cast<DialogWindow*>(dialog);
    QSize size = window->Widget()->size();
    image = QImage(size, QImage::Format_ARGB32);
    // A new QImage has undefined contents; after this fill, pixels that WM_PAINT does not draw
    // stay fully transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    window->PaintWith(&painter, QRect(QPoint(0, 0), size));
}
