#include "platform/win/dialog_builder.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/afx/wnd.h"
#include "platform/base/winmsg.h"
#include "platform/base/winstyle.h"
#include "platform/win/controls.h"
#include "platform/win/dialog_window.h"
#include "platform/win/dispatch.h"
#include "platform/win/dlgunits.h"
#include "platform/win/icons.h"
#include "platform/win/resource_data.h"
#include "platform/win/window_api.h"

namespace {

// Whether text marks a mnemonic: an '&' before anything but another '&'.
bool MarksMnemonic(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return true;
        ++i;
    }
    return false;
}

void BuildControls(DialogWindow& window, const DialogTemplate& dlgTemplate,
                   const DialogBaseUnits& units) {
    QWidget* pPrevious = nullptr;
    for (const DialogItemTemplate& item : dlgTemplate.items) {
        std::unique_ptr<WindowObject> pControl = CreateControl(item, &window, window.Widget());
        if (!pControl)
            continue;
        QWidget* pWidget = pControl->Widget();
        QRect area = MapDialogRect(units, item.x, item.y, item.cx, item.cy);
        // A static icon takes the size of its icon, whatever the template gives it.
        if (pControl->GetKind() == WindowObject::Kind::Icon)
            area.setSize(QSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
        pWidget->setGeometry(area);
        pWidget->setEnabled(!(item.dwStyle & WS_DISABLED));
        pWidget->setVisible((item.dwStyle & WS_VISIBLE) != 0);
        if (pWidget->focusPolicy() != Qt::NoFocus) {
            if (pPrevious)
                QWidget::setTabOrder(pPrevious, pWidget);
            pPrevious = pWidget;
        }
        window.AddChild(std::move(pControl));
    }
    // Each static text's mnemonic leads to the next control that can take the focus.
    const auto& children = window.Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i]->GetKind() != WindowObject::Kind::Static ||
            !MarksMnemonic(children[i]->Text()))
            continue;
        for (std::size_t j = i + 1; j < children.size(); ++j) {
            if (children[j]->Widget() && children[j]->Widget()->focusPolicy() != Qt::NoFocus) {
                static_cast<StaticControl&>(*children[i]).SetMnemonicTarget(children[j]->Widget());
                break;
            }
        }
    }
}

void FocusFirstTabStop(DialogWindow& window) {
    for (const auto& pChild : window.Children()) {
        QWidget* pWidget = pChild->Widget();
        if ((pChild->Style() & WS_TABSTOP) && pWidget && !pWidget->isHidden() &&
            pWidget->isEnabled()) {
            pWidget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

void CentreDialog(HWND hDialog) {
    if (!WindowObject::IsLive(hDialog) || hDialog->GetKind() != WindowObject::Kind::Dialog)
        return;
    QWidget* pWidget = hDialog->Widget();
    QScreen* pScreen = QGuiApplication::primaryScreen();
    QRect available = pScreen ? pScreen->availableGeometry() : QRect(0, 0, 800, 600);
    QRect over = available;
    WindowObject* pOwner = hDialog->Parent();
    if (pOwner && pOwner->Widget() && pOwner->Widget()->isVisible() &&
        !pOwner->Widget()->isMinimized())
        over = pOwner->Widget()->frameGeometry();
    QSize size = pWidget->frameGeometry().size().expandedTo(pWidget->size());
    QPoint topLeft(over.x() + (over.width() - size.width()) / 2,
                   over.y() + (over.height() - size.height()) / 2);
    topLeft.setX(
        std::max(available.left(), std::min(topLeft.x(), available.right() + 1 - size.width())));
    topLeft.setY(
        std::max(available.top(), std::min(topLeft.y(), available.bottom() + 1 - size.height())));
    pWidget->move(topLeft);
}

HWND CreateDialogFromTemplate(const DialogTemplate& dlgTemplate, HWND hOwner, CWnd* pWnd) {
    auto pOwned = std::make_unique<DialogWindow>(dlgTemplate, hOwner);
    DialogWindow& window = *pOwned;
    QWidget* pWidget = window.Widget();
    QFont font = DialogFont(dlgTemplate);
    pWidget->setFont(font);
    DialogBaseUnits units = BaseUnitsOf(font);
    QRect area = MapDialogRect(units, dlgTemplate.x, dlgTemplate.y, dlgTemplate.cx, dlgTemplate.cy);
    pWidget->setFixedSize(area.size());
    BuildControls(window, dlgTemplate, units);
    if (pWnd) {
        pWnd->m_hWnd = &window;
        window.Attach(pWnd);
    }
    HWND hDialog = AdoptTopLevelWindow(std::move(pOwned));

    LRESULT bFocus = DispatchMessageGuarded(hDialog, WM_INITDIALOG, 0, 0);
    if (!IsWindow(hDialog))
        return nullptr;
    if (bFocus)
        FocusFirstTabStop(window);
    CentreDialog(hDialog);
    if (dlgTemplate.dwStyle & WS_VISIBLE)
        ShowWindow(hDialog, SW_SHOWNORMAL);
    return hDialog;
}
