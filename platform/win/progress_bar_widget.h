#pragma once

// A QProgressBar that draws exactly as the style draws one, but keeps its empty groove as a
// picture between paintings. The groove does not change as the bar moves, and drawing it is
// most of the cost of a painting: its hairlines are antialiased, and the raster engine hands
// the work of each such line to helper threads, a round trip per line, many times a second
// during a scan. The moving part, the filled contents, is still drawn by the style every time.
//
// QProgressBar's own paintEvent also records the value it painted, by which setValue decides
// whether to repaint at once; this one cannot, so a bar whose value is set with updates on may
// repaint more often than a plain one. The layer sets values with updates held off
// (progress_control.cpp), so for it nothing changes.

#include <QPixmap>
#include <QProgressBar>

class QStyleOptionProgressBar;

class ProgressBarWidget : public QProgressBar {
public:
    explicit ProgressBarWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the groove's picture depends on: the widget's size, state, palette and style, and
    // the pixel density of its screen.
    struct GrooveKey {
        QSize size;
        int state = 0;
        qint64 palette = 0;
        const void* style = nullptr;
        qreal dpr = 0;
        bool operator==(const GrooveKey&) const = default;
    };

    const QPixmap& Groove(const QStyleOptionProgressBar& option);

    GrooveKey m_grooveKey;
    QPixmap m_groove;
};
