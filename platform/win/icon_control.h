#pragma once

// A static icon: the large image of the icon the template names, at the icon's own size.

#include "platform/win/window_object.h"

struct DialogItemTemplate;

class IconControl : public WindowObject {
public:
    IconControl(const DialogItemTemplate& item, WindowObject* dialog, QWidget* parent);
};
