#pragma once

// The device context behind an HDC: the painter of the paint in progress, or none, in which
// case drawing through it does nothing.

#include <QRect>

class QPainter;

class DeviceContext {
public:
    DeviceContext() = default;
    DeviceContext(QPainter* pPainter, QRect area) : m_pPainter(pPainter), m_area(area) {}

    QPainter* Painter() const { return m_pPainter; }
    const QRect& Area() const { return m_area; }

private:
    QPainter* m_pPainter = nullptr;
    QRect m_area;
};
