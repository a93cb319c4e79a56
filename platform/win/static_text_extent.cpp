#include "platform/win/static_text_extent.h"

#include <QLabel>
#include <QStyle>

QSize StaticTextExtent(const QLabel& label) {
    const QString text = label.text();
    if (text.isEmpty())
        return {};
    const QFontMetrics metrics = label.fontMetrics();
    const Qt::Alignment alignment =
        QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    int flags = static_cast<int>(alignment);
    if (label.buddy() != nullptr)
        flags |= Qt::TextShowMnemonic;
    // The box is asked for in a rectangle far larger than any label, so nothing limits it.
    const QRect box = metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), flags, text);

    QSize extent = box.size();
    extent += QSize(label.width() - label.contentsRect().width(),
                    label.height() - label.contentsRect().height());
    extent += QSize(2 * label.margin(), 2 * label.margin());
    // A framed label without an indent of its own keeps half an "x" clear on the sides its
    // text is aligned to, as it paints.
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = metrics.horizontalAdvance(u'x') / 2 - label.margin();
    if (indent > 0) {
        if (alignment & Qt::AlignLeft)
            extent.rwidth() += indent;
        if (alignment & Qt::AlignRight)
            extent.rwidth() += indent;
        if (alignment & Qt::AlignTop)
            extent.rheight() += indent;
        if (alignment & Qt::AlignBottom)
            extent.rheight() += indent;
    }
    return extent;
}
