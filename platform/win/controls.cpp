/*
 * Chooses the control class for a template item by its window class name and, for Static and
 * Button, by the type bits of its style.
 */
#include "platform/win/controls.h"

#include <string_view>

#include "platform/base/winstyle.h"
#include "platform/win/button_control.h"
#include "platform/win/group_box_control.h"
#include "platform/win/icon_control.h"
#include "platform/win/progress_control.h"
#include "platform/win/resource_data.h"
#include "platform/win/static_control.h"

std::unique_ptr<WindowObject> CreateControl(const DialogItemTemplate& item, WindowObject* dialog,
                                            QWidget* parent) {
    // A null class name becomes empty, matches nothing below and ends in nullptr, which the dialog
    // builder skips. The comparisons are case-sensitive.
    std::string_view className = item.className ? item.className : "";
    if (className == "Static") {
        if ((item.style & SS_TYPEMASK) == SS_ICON)
            return std::make_unique<IconControl>(item, dialog, parent);
        return std::make_unique<StaticControl>(item, dialog, parent);
    }
    if (className == "Button") {
        if ((item.style & BS_TYPEMASK) == BS_GROUPBOX)
            return std::make_unique<GroupBoxControl>(item, dialog, parent);
        // Every button type other than a group box becomes a push button here.
        return std::make_unique<ButtonControl>(item, dialog, parent);
    }
    if (className == "msctls_progress32")
        return std::make_unique<ProgressControl>(item, dialog, parent);
    return nullptr;
}
