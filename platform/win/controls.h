#pragma once

// The controls a dialog template can hold, as window objects over Qt widgets: static text
// (static_control.h), a static icon (icon_control.h), a push button (button_control.h), a
// group box (group_box_control.h) and the progress bar (progress_control.h). Each widget is
// created as a child of the dialog's widget, which owns it.

#include <memory>

#include "platform/win/window_object.h"

struct DialogItemTemplate;

// The control for one template item, or nullptr for a class the layer does not know.
std::unique_ptr<WindowObject> CreateControl(const DialogItemTemplate& item, WindowObject* dialog,
                                            QWidget* parent);
