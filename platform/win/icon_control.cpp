/*
 * Shows a template's icon resource in a QLabel that takes no focus.
 */
#include "platform/win/icon_control.h"

#include <QLabel>

#include "platform/win/icon_object.h"
#include "platform/win/icons.h"
#include "platform/win/module.h"
#include "platform/win/resource_data.h"

IconControl::IconControl(const DialogItemTemplate& item, WindowObject* dialog, QWidget* parent)
    : WindowObject(WindowKind::Icon, item.id, item.style, item.exStyle, dialog) {
    auto* label = new QLabel(parent);
    label->setFocusPolicy(Qt::NoFocus);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // An icon that cannot be loaded leaves the label empty but still in place. The handle belongs
    // to LoadIconA's cache, so it is not released here.
    if (HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(item.resourceId)))
        label->setPixmap(QPixmap::fromImage(icon->Large()));
    SetWidget(label);
}
