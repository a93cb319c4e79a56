/*
 * Builds a label from a dialog template item and keeps what it shows in step with the control's
 * text. Construction and a change of mnemonic target both end in ApplyText, which settles how '&'
 * is treated and has the dialog arranged again.
 */
#include "platform/win/static_control.h"

#include <QLabel>

#include "platform/base/winstyle.h"
#include "platform/win/dialog_window.h"
#include "platform/win/resource_data.h"
#include "platform/win/sunken_label.h"

namespace {

Qt::Alignment StaticAlignment(DWORD style) {
    // The type is a number in the low bits, not a set of flags, so it is masked out and compared
    // whole.
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        return Qt::AlignHCenter | Qt::AlignTop;
    case SS_RIGHT:
        return Qt::AlignRight | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

} // namespace

StaticControl::StaticControl(const DialogItemTemplate& item, WindowObject* dialog, QWidget* parent)
    : WindowObject(WindowKind::Static, item.id, item.style, item.exStyle, dialog) {
    auto* label = (item.style & SS_SUNKEN) ? new SunkenLabel(parent) : new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAlignment(StaticAlignment(item.style));
    label->setFocusPolicy(Qt::NoFocus);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // ApplyText reads back both the widget and the text, so both are set first.
    SetWidget(label);
    SetText(item.text ? item.text : "");
    ApplyText();
}

void StaticControl::ApplyText() {
    auto* label = qobject_cast<QLabel*>(Widget());
    if (label == nullptr)
        return;
    bool prefix = (Style() & SS_NOPREFIX) == 0;
    // With a buddy, Qt takes '&' as the mnemonic mark itself, with the same rules.
    label->setText(DisplayText(Text(), prefix && label->buddy() == nullptr));
    // A text that no longer fits, or fits again, changes where the dialog's controls go.
    if (Parent() != nullptr && Parent()->Kind() == WindowKind::Dialog)
        static_cast<DialogWindow*>(Parent())->Layout().Arrange();
}

void StaticControl::SetMnemonicTarget(QWidget* target) {
    auto* label = qobject_cast<QLabel*>(Widget());
    if (label == nullptr || (Style() & SS_NOPREFIX))
        return;
    // The buddy is set before ApplyText, which checks it to decide whether '&' stays in the
    // label's text for Qt to find.
    label->setBuddy(target);
    ApplyText();
}
