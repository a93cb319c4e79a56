#pragma once

// The icon behind an HICON: its large (32 x 32) and small (16 x 16) images. Icons are made
// once per resource and live until the process ends, past the QApplication, so they hold only
// images, never pixmaps.

#include <QImage>
#include <utility>

class IconObject {
public:
    IconObject(QImage large, QImage small) : m_large(std::move(large)), m_small(std::move(small)) {}

    const QImage& Large() const { return m_large; }
    const QImage& Small() const { return m_small; }

private:
    QImage m_large;
    QImage m_small;
};
