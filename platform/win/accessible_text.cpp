#include "platform/win/accessible_text.h"

#include <QLabel>
#include <QWidget>

#include "platform/win/figure_accessible.h"
#include "platform/win/resource_data.h"
#include "platform/win/window_object.h"

void ApplyAccessibleText(QWidget& widget, UINT dialogId, int controlId) {
    const AccessibleTextResource* texts = FindAccessibleTextResource(dialogId, controlId);
    if (texts == nullptr)
        return;
    // The texts are in the program's code page, like every other text of its resources.
    if (texts->name) {
        widget.setAccessibleName(DisplayText(texts->name, false));
        // A label named here still reads its text, as its value.
        if (auto* label = qobject_cast<QLabel*>(&widget))
            ReadAsFigure(*label);
    }
    if (texts->description)
        widget.setAccessibleDescription(DisplayText(texts->description, false));
}
