#pragma once

// A QProgressBar drawn as the style draws one, but with its empty groove kept as a picture: the
// groove never changes as the bar moves, and its antialiased lines were most of a painting's cost.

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
