#pragma once

// Static text: a plain-text QLabel that never wraps and is cut off at its edges, created as a
// child of the dialog's widget, which owns it.

#include "platform/win/window_object.h"

struct DialogItemTemplate;

class StaticControl : public WindowObject {
public:
    StaticControl(const DialogItemTemplate& item, WindowObject* dialog, QWidget* parent);

    // A static text without SS_NOPREFIX whose text marks a mnemonic with '&' hands Alt+letter
    // on to the control that follows it: the mnemonic is shown underlined and moves the focus
    // there. Without such a control the mark is only dropped from what is shown.
    void SetMnemonicTarget(QWidget* target);

private:
    void ApplyText() override;
};
