#include "platform/win/sunken_label.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <cmath>

namespace {

// The application's style, but for the frame of a framed widget, which the label draws itself.
class FramelessStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element != CE_ShapedFrame)
            QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// Fills the device pixels of columns [x0, x1] and rows [y0, y1] (device coordinates), through a
// painter whose transform maps the widget's coordinates onto the device.
void FillDevicePixels(QPainter& painter, const QTransform& fromDevice, int x0, int y0, int x1,
                      int y1, const QColor& color) {
    if (x1 < x0 || y1 < y0)
        return;
    // A hair inside the pixels' edges, so that rounding never takes in a neighbour.
    const QRectF pixels(QPointF(x0 + 0.05, y0 + 0.05), QPointF(x1 + 0.95, y1 + 0.95));
    painter.fillRect(fromDevice.mapRect(pixels), color);
}

} // namespace

SunkenLabel::SunkenLabel(QWidget* parent) : QLabel(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
    auto* style = new FramelessStyle;
    style->setParent(this);
    setStyle(style);
}

void SunkenLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter painter(this);
    const QTransform toDevice = painter.deviceTransform();
    bool invertible = false;
    const QTransform fromDevice = toDevice.inverted(&invertible);
    if (!invertible)
        return;
    const QRectF area = toDevice.mapRect(QRectF(rect()));
    const int left = static_cast<int>(std::ceil(area.left() - 1e-6));
    const int top = static_cast<int>(std::ceil(area.top() - 1e-6));
    const int right = static_cast<int>(std::floor(area.right() + 1e-6)) - 1;
    const int bottom = static_cast<int>(std::floor(area.bottom() + 1e-6)) - 1;
    // One logical pixel, in whole device pixels: as wide as the frame is at a whole scale factor.
    const int width = std::max(1, static_cast<int>(std::floor(toDevice.m11() + 1e-6)));
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    FillDevicePixels(painter, fromDevice, left, top, right, top + width - 1, dark);
    FillDevicePixels(painter, fromDevice, left, top, left + width - 1, bottom, dark);
    FillDevicePixels(painter, fromDevice, left + width, bottom - width + 1, right, bottom, light);
    FillDevicePixels(painter, fromDevice, right - width + 1, top + width, right, bottom, light);
}
