/*
 * Shows a template's push button as a Qt button and turns its clicks into WM_COMMAND messages for
 * the parent dialog.
 */
#include "platform/win/button_control.h"

#include <QPushButton>

#include "platform/base/winmsg.h"
#include "platform/base/winstyle.h"
#include "platform/win/dispatch.h"
#include "platform/win/resource_data.h"
#include "platform/win/window_api.h"

ButtonControl::ButtonControl(const DialogItemTemplate& item, WindowObject* dialog, QWidget* parent)
    : WindowObject(WindowKind::Button, item.id, item.style, item.exStyle, dialog) {
    auto* button = new QPushButton(parent);
    // Enter clicks the focused push button; the dialog clicks the default one otherwise.
    button->setAutoDefault(true);
    button->setDefault(IsDefault());
    // Without WS_TABSTOP the button still takes the focus on a click, but Tab passes over it.
    button->setFocusPolicy((item.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // With button as the context object, the connection ends when the widget is destroyed.
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        // A disabled dialog takes no input through its controls either.
        if (!IsWindowEnabled(Parent()))
            return;
        DispatchMessageGuarded(Parent(), WM_COMMAND,
                               MAKEWPARAM(static_cast<WORD>(Id()), BN_CLICKED),
                               reinterpret_cast<LPARAM>(this));
    });
    // ApplyText finds the button through Widget() and its caption through Text(), so both are set
    // before it runs.
    SetWidget(button);
    SetText(item.text ? item.text : "");
    ApplyText();
}

bool ButtonControl::IsDefault() const {
    // The button type is a number in the low style bits, not a flag, so it is masked out and
    // compared whole.
    return (Style() & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

void ButtonControl::ApplyText() {
    if (auto* button = qobject_cast<QPushButton*>(Widget())) {
        QString text = DisplayText(Text(), false);
        button->setText(text);
    }
}
