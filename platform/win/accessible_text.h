#pragma once

// Names and descriptions for assistive technology, from the program's resources
// (resource_data.h), put on a dialog's controls as they are built.

#include "platform/base/wintypes.h"

class QWidget;

// Gives widget the accessible name and description that the resources hold for control
// controlId of dialog template dialogId; leaves it as it is when they hold none. What the
// widget shows is not touched.
void ApplyAccessibleText(QWidget& widget, UINT dialogId, int controlId);
