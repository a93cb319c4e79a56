#pragma once

// A group box without a caption: an etched frame that takes no input.

#include "platform/win/window_object.h"

struct DialogItemTemplate;

class GroupBoxControl : public WindowObject {
public:
    GroupBoxControl(const DialogItemTemplate& item, WindowObject* dialog, QWidget* parent);
};
