/*
 * Draws an etched frame from two one-pixel rectangles, a light one over a darker one, on a widget
 * that takes neither focus nor mouse input.
 */
#include "platform/win/group_box_control.h"

#include <QPainter>

#include "platform/win/resource_data.h"

namespace {

// An etched frame whose top edge sits half a line down, as the caption's line would put it.
class GroupBoxWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        int top = fontMetrics().height() / 2;
        // The 2 leaves room for the pen's extra pixel and the shifted copy: at 100 x 50 with a
        // line height of 16, the frame spans y 8 to 48 and the copy ends at 99, 49, the last
        // pixel.
        QRect frame(0, top, width() - 2, height() - top - 2);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(frame);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(frame.translated(1, 1));
    }
};

} // namespace

GroupBoxControl::GroupBoxControl(const DialogItemTemplate& item, WindowObject* dialog,
                                 QWidget* parent)
    : WindowObject(WindowKind::GroupBox, item.id, item.style, item.exStyle, dialog) {
    auto* box = new GroupBoxWidget(parent);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetWidget(box);
}
