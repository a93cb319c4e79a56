#pragma once

// The controls a dialog template can hold, as window objects over Qt widgets: static text
// (a plain-text QLabel that never wraps and is cut off at its edges), a static icon, a push
// button, and a group box. The progress bar is in progress_control.h. Each widget is created
// as a child of the dialog's widget, which owns it.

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

class IconControl : public WindowObject {
public:
    IconControl(const DialogItemTemplate& item, WindowObject* dialog, QWidget* parent);
};

class ButtonControl : public WindowObject {
public:
    ButtonControl(const DialogItemTemplate& item, WindowObject* dialog, QWidget* parent);
    bool IsDefault() const;

private:
    void ApplyText() override;
};

class GroupBoxControl : public WindowObject {
public:
    GroupBoxControl(const DialogItemTemplate& item, WindowObject* dialog, QWidget* parent);
};

// The control for one template item, or nullptr for a class the layer does not know.
std::unique_ptr<WindowObject> CreateControl(const DialogItemTemplate& item, WindowObject* dialog,
                                            QWidget* parent);
