#pragma once

// A dialog's layout as its texts need it: the template's rectangles while every text fits
// them, and otherwise the plan of layout_plan.h, so that every static text is shown whole (but
// one that is cut off at its right edge by its style) in whatever font draws it.

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/win/layout_plan.h"

class DialogLayout {
public:
    // A control at its template rectangle, in pixels. A static text (a QLabel) grows as its
    // style lets it: SS_LEFTNOWORDWRAP is cut off at its right edge, the others grow from the
    // edge they are aligned to; every static text may grow downwards. Other controls keep their
    // size, unless the dialog grows across them. The widget is not owned.
    void AddControl(QWidget* widget, QRect rect, DWORD style, bool isStaticText);

    // Starts laying out the dialog, whose client area the template makes client, keeping gap
    // between a grown text and its neighbours; until then Arrange does nothing.
    void Start(QWidget* dialog, QSize client, QSize gap);

    // Places every control and sizes the dialog for the texts they show now. A control whose
    // widget is gone is passed over. A dialog already shown that grows is kept inside the
    // screen's available area.
    void Arrange();

private:
    struct Control {
        QPointer<QWidget> widget;
        QRect rect;
        TextGrowth across = TextGrowth::None;
        bool isStaticText = false;
        // What the text last measured needed, in the font it was measured in: a scan changes
        // a few figures at a time, and the others need not be measured again.
        QString measuredText;
        QFont measuredFont;
        QSize needed;
    };

    static QSize NeededBy(Control& control);

    QPointer<QWidget> m_dialog;
    QSize m_client;
    QSize m_gap;
    std::vector<Control> m_controls;
};
