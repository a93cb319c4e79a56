#pragma once

// A static text with SS_SUNKEN: a label in a sunken panel one pixel wide, dark at its top and
// left and light at its bottom and right. The panel is drawn on whole device pixels, the
// outermost ones that lie wholly inside the label, so that at a fractional scale factor no edge
// falls between two pixels and is lost. The text is placed as in any framed label: the frame
// takes one pixel on each side.

#include <QLabel>

class SunkenLabel : public QLabel {
public:
    explicit SunkenLabel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
