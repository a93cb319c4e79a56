/*
 * Turns a dialog template into a live window. The font comes first, because the base units
 * measured from it scale every template rectangle; then the controls are built, registered with
 * the layout and arranged. Only after that is the window adopted and sent WM_INITDIALOG, which may
 * change texts, move the focus or destroy the dialog. Focus, centring and showing follow if it
 * survives.
 */
#include "platform/win/dialog_builder.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/base/winmsg.h"
#include "platform/base/winstyle.h"
#include "platform/win/accessible_text.h"
#include "platform/win/controls.h"
#include "platform/win/dialog_window.h"
#include "platform/win/dispatch.h"
#include "platform/win/dlgunits.h"
#include "platform/win/icons.h"
#include "platform/win/resource_data.h"
#include "platform/win/static_control.h"
#include "platform/win/window_api.h"

namespace {

// Whether text marks a mnemonic: an '&' before anything but another '&'.
bool MarksMnemonic(std::string_view text) {
    // "&&" stands for a literal ampersand and is skipped as a pair: "A && B" has no mnemonic,
    // while "&&&Open" has one at its third '&'. A lone '&' at the end marks nothing.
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
    QWidget* previous = nullptr;
    for (const DialogItemTemplate& item : dlgTemplate.items) {
        std::unique_ptr<WindowObject> control = CreateControl(item, &window, window.Widget());
        if (!control)
            continue;
        QWidget* widget = control->Widget();
        QRect area = MapDialogRect(units, item.x, item.y, item.cx, item.cy);
        // A static icon takes the size of its icon, whatever the template gives it.
        if (control->Kind() == WindowKind::Icon)
            area.setSize(QSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
        widget->setGeometry(area);
        // The layout gets the icon-corrected rectangle too, as it later sets the geometry from
        // what is recorded here.
        window.Layout().AddControl(widget, area, item.style, control->Kind() == WindowKind::Static);
        widget->setEnabled(!(item.style & WS_DISABLED));
        widget->setVisible((item.style & WS_VISIBLE) != 0);
        ApplyAccessibleText(*widget, dlgTemplate.id, item.id);
        // Controls that can take the focus are chained in template order; the others are left out,
        // so the chain runs past them.
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
        window.AddChild(std::move(control));
    }
    // Each static text's mnemonic leads to the next control that can take the focus.
    const auto& children = window.Children();
    // This needs a second pass, because a text's target comes later in the template and does not
    // exist while the text is being built.
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i]->Kind() != WindowKind::Static || !MarksMnemonic(children[i]->Text()))
            continue;
        for (std::size_t j = i + 1; j < children.size(); ++j) {
            if (children[j]->Widget() && children[j]->Widget()->focusPolicy() != Qt::NoFocus) {
                // The Kind test above is what permits this cast.
                static_cast<StaticControl&>(*children[i]).SetMnemonicTarget(children[j]->Widget());
                break;
            }
        }
    }
}

void FocusFirstTabStop(DialogWindow& window) {
    for (const auto& child : window.Children()) {
        QWidget* widget = child->Widget();
        // isVisible would be false for every child while the dialog itself is not shown; isHidden
        // tells whether the child was hidden.
        if ((child->Style() & WS_TABSTOP) && widget && !widget->isHidden() && widget->isEnabled()) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void CentreDialog(DialogWindow& dialog) {
    QWidget* widget = dialog.Widget();
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, a fixed 800 by 600 area stands in.
    QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    QRect over = available;
    WindowObject* owner = dialog.Parent();
    if (owner && owner->Widget() && owner->Widget()->isVisible() && !owner->Widget()->isMinimized())
        over = owner->Widget()->frameGeometry();
    QSize size = widget->frameGeometry().size().expandedTo(widget->size());
    QPoint topLeft(over.x() + (over.width() - size.width()) / 2,
                   over.y() + (over.height() - size.height()) / 2);
    // QRect::right() is the last pixel inside, hence the + 1: in an area 800 wide from 0, a dialog
    // 300 wide goes no further right than 500. The left bound is applied last, so a dialog wider
    // than the area starts at its left edge.
    topLeft.setX(
        std::max(available.left(), std::min(topLeft.x(), available.right() + 1 - size.width())));
    // The top bound likewise wins over the bottom one, which keeps the caption of a too tall
    // dialog on the screen.
    topLeft.setY(
        std::max(available.top(), std::min(topLeft.y(), available.bottom() + 1 - size.height())));
    widget->move(topLeft);
}

} // namespace

HWND CreateDialogFromTemplate(const DialogTemplate& dlgTemplate, HWND owner, DLGPROC dialogProc,
                              LPARAM initParam) {
    // owned frees the half-built window if anything throws before AdoptTopLevelWindow takes it
    // over; window keeps referring to the same object.
    auto owned = std::make_unique<DialogWindow>(dlgTemplate, owner);
    DialogWindow& window = *owned;
    QWidget* widget = window.Widget();
    QFont font = DialogFont(dlgTemplate);
    widget->setFont(font);
    DialogBaseUnits units = BaseUnitsOf(font);
    QRect area = MapDialogRect(units, dlgTemplate.x, dlgTemplate.y, dlgTemplate.cx, dlgTemplate.cy);
    widget->setFixedSize(area.size());
    // All controls must be registered before Start, which arranges them at once.
    BuildControls(window, dlgTemplate, units);
    // A grown text keeps an average character's width clear beside it.
    window.Layout().Start(widget, area.size(), QSize(units.cx, 0));
    HWND dialog = AdoptTopLevelWindow(std::move(owned));

    LRESULT focus = dialogProc
                        ? CallDialogProcGuarded(dialogProc, dialog, WM_INITDIALOG, 0, initParam)
                        : DispatchMessageGuarded(dialog, WM_INITDIALOG, 0, initParam);
    // If the window is gone, the reference window must not be used any more, so this test comes
    // before everything below.
    if (!IsWindow(dialog))
        return nullptr;
    // Zero means the procedure has set the focus itself.
    if (focus)
        FocusFirstTabStop(window);
    // Centring waits until now because WM_INITDIALOG may have changed the dialog's size.
    CentreDialog(window);
    if (dlgTemplate.style & WS_VISIBLE)
        ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}
