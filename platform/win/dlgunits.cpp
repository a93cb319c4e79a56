/*
 * Picks a template's dialog font, measures its base units and converts template rectangles into
 * pixels with them.
 */
#include "platform/win/dlgunits.h"

#include <QFontMetrics>

#include "platform/win/resource_data.h"

namespace {

// Rounds halves away from zero: 7 * 6 / 4 is 10.5 and gives 11, and -7 gives -11. The product is
// formed in 64 bits so that it cannot overflow.
int Scale(int value, int base, int divisor) {
    long long scaled = static_cast<long long>(value) * base;
    long long half = divisor / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / divisor : (scaled - half) / divisor);
}

} // namespace

QFont DialogFont(const DialogTemplate& dlgTemplate) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(dlgTemplate.pointSize > 0 ? dlgTemplate.pointSize : 8);
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52 letters' width over 26 is twice the average, and adding 1 before halving rounds it:
    // 338 gives 13, then 7.
    return {(width / 26 + 1) / 2, metrics.height()};
}

QRect MapDialogRect(const DialogBaseUnits& units, int x, int y, int cx, int cy) {
    return QRect(Scale(x, units.cx, 4), Scale(y, units.cy, 8), Scale(cx, units.cx, 4),
                 Scale(cy, units.cy, 8));
}
