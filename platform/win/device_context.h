#pragma once

// The device context behind an HDC: the painter of the paint in progress, or none, in which
// case drawing through it does nothing.

#include <QRect>

class QPainter;

class DeviceContext {
public:
    DeviceContext() = default;
    DeviceContext(QPainter* painter, QRect area) : m_painter(painter), m_area(area) {}

    QPainter* Painter() const { return m_painter; }
    const QRect& Area() const { return m_area; }

private:
    QPainter* m_painter = nullptr;
    QRect m_area;
};
