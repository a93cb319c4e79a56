#include "platform/win/static_text_extent.h"

#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

// The text as a label with a mnemonic shows it: "&&" as "&", any other '&' dropped.
QString WithoutMnemonicMarks(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && ++i >= text.size())
            break;
        shown += text[i];
    }
    return shown;
}

// Where the glyphs of text on one line in font may reach, relative to the line's top left, as
// the fonts' glyph metrics say: a pixel or so generous, and cheap.
QRectF GlyphBoxesOfLine(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QRectF reach;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            reach |= raw.boundingRect(glyphs[i]).translated(positions[i]);
    }
    return reach;
}

// No label is wider than this; the ink of a longer text (a folder's name, cut off at its label's
// edge) is looked at only this far, so that the picture drawn to find it stays small.
constexpr int kWidestInk = 4096;

// The pixels that text, drawn into box as a label draws it, actually inks at scale, in the
// box's coordinates, rounded out to whole pixels; a pixel counts from a quarter covered. Empty
// when nothing is inked, or the picture cannot be had.
QRect InkOf(const QString& text, const QFont& font, int flags, QSize box, qreal scale) {
    const int margin = box.height() + 8;
    const QSize drawn(std::min(box.width(), kWidestInk), box.height());
    QImage image((drawn + QSize(2 * margin, 2 * margin)) * scale,
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(margin, margin), box), flags | Qt::TextDontClip, text);
    }
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) < 64)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    auto logical = [scale](int pixels) { return pixels / scale; };
    const int x0 = static_cast<int>(std::floor(logical(left))) - margin;
    const int y0 = static_cast<int>(std::floor(logical(top))) - margin;
    const int x1 = static_cast<int>(std::ceil(logical(right + 1))) - margin;
    const int y1 = static_cast<int>(std::ceil(logical(bottom + 1))) - margin;
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

} // namespace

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
    // Glyphs may reach past that box: most often below it, where a font's own descent can be
    // less than its descenders. Only where the glyph metrics say they might does the text get
    // drawn to see which pixels it inks, so that a figure is measured at the cost of its box.
    const QRectF reach = GlyphBoxesOfLine(
        label.buddy() != nullptr ? WithoutMnemonicMarks(text) : text, label.font());
    if (reach.left() < 0 || reach.top() < 0 || reach.right() > box.width() ||
        reach.bottom() > box.height()) {
        const QRect ink =
            InkOf(text, label.font(), flags & ~Qt::AlignVertical_Mask & ~Qt::AlignHorizontal_Mask,
                  box.size(), label.devicePixelRatioF());
        if (!ink.isEmpty()) {
            extent.setWidth(std::max(extent.width(), ink.right() + 1) - std::min(0, ink.left()));
            extent.setHeight(std::max(extent.height(), ink.bottom() + 1));
        }
    }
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
