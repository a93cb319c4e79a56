/*
 * Paints a progress bar in layers, copying the groove from a kept pixmap while the style draws the
 * contents and label afresh. paintEvent gets the pixmap from Groove, which draws it again only
 * when its key has changed.
 */
#include "platform/win/progress_bar_widget.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

ProgressBarWidget::ProgressBarWidget(QWidget* parent) : QProgressBar(parent) {}

// The style's own order for a progress bar: groove, contents, then the label when shown.
void ProgressBarWidget::paintEvent(QPaintEvent*) {
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    QPainter painter(this);
    painter.drawPixmap(0, 0, Groove(option));
    QStyleOptionProgressBar part = option;
    part.rect = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this);
    style()->drawControl(QStyle::CE_ProgressBarContents, &part, &painter, this);
    if (option.textVisible) {
        part.rect = style()->subElementRect(QStyle::SE_ProgressBarLabel, &option, this);
        style()->drawControl(QStyle::CE_ProgressBarLabel, &part, &painter, this);
    }
}

const QPixmap& ProgressBarWidget::Groove(const QStyleOptionProgressBar& option) {
    GrooveKey key{size(), static_cast<int>(option.state), palette().cacheKey(), style(),
                  devicePixelRatioF()};
    if (key == m_grooveKey && !m_groove.isNull())
        return m_groove;
    // The pixmap is sized in device pixels and then given its ratio, so drawing on it stays in
    // widget coordinates: 200 by 20 at ratio 1.5 makes 300 by 30.
    m_groove = QPixmap(size() * key.dpr);
    m_groove.setDevicePixelRatio(key.dpr);
    // A new pixmap's pixels are undefined, and those the groove leaves uncovered must stay
    // see-through.
    m_groove.fill(Qt::transparent);
    QPainter painter(&m_groove);
    QStyleOptionProgressBar part = option;
    part.rect = style()->subElementRect(QStyle::SE_ProgressBarGroove, &option, this);
    style()->drawControl(QStyle::CE_ProgressBarGroove, &part, &painter, this);
    m_grooveKey = key;
    return m_groove;
}
