#pragma once

// A push button. A click sends WM_COMMAND with BN_CLICKED to the dialog, unless the dialog is
// disabled.

#include "platform/win/window_object.h"

struct DialogItemTemplate;

class ButtonControl : public WindowObject {
public:
    ButtonControl(const DialogItemTemplate& item, WindowObject* dialog, QWidget* parent);
    // Whether the template makes it the default push button (BS_DEFPUSHBUTTON).
    bool IsDefault() const;

private:
    void ApplyText() override;
};
