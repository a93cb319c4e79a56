/*
 * Gives named labels an accessible interface that offers their text as a value and as read-only
 * text. ReadAsFigure installs a factory with Qt and discards the label's cached interface; Qt's
 * next query then reaches FigureFactory, which builds a FigureAccessible. The text is read from
 * the label at each call, so no copy can go stale.
 */
#include "platform/win/figure_accessible.h"

#include <QLabel>

namespace {

QAccessibleInterface* FigureFactory(const QString& key, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    // Returning null turns the object down, and Qt goes on to its other ways of making an
    // interface.
    if (key != QLatin1String("QLabel") || label == nullptr || label->accessibleName().isEmpty())
        return nullptr;
    // Qt keeps what a factory makes in its cache of interfaces, which owns it from here on.
    return new FigureAccessible(label);
}

void InstallFigureAccessibility() {
    // The static's initialiser runs once in the process, so repeated calls do not install the
    // factory again.
    static const bool s_installed = (QAccessible::installFactory(FigureFactory), true);
    (void)s_installed;
}

} // namespace

FigureAccessible::FigureAccessible(QLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

QString FigureAccessible::Shown() const {
    auto* label = qobject_cast<QLabel*>(widget());
    return label ? label->text() : QString();
}

QString FigureAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return Shown();
    // Name and description come from the base class, which uses what was set on the widget.
    return QAccessibleWidget::text(t);
}

void* FigureAccessible::interface_cast(QAccessible::InterfaceType t) {
    // Qt finds the text functions only through this cast; without it the label would offer no text
    // interface.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void FigureAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

int FigureAccessible::selectionCount() const {
    return 0;
}

void FigureAccessible::addSelection(int, int) {}

void FigureAccessible::removeSelection(int) {}

void FigureAccessible::setSelection(int, int, int) {}

int FigureAccessible::cursorPosition() const {
    return 0;
}

void FigureAccessible::setCursorPosition(int) {}

QString FigureAccessible::text(int startOffset, int endOffset) const {
    // The end offset is exclusive: for "12.5 MB", offsets 0 and 4 give "12.5".
    return Shown().mid(startOffset, endOffset - startOffset);
}

int FigureAccessible::characterCount() const {
    return static_cast<int>(Shown().size());
}

QRect FigureAccessible::characterRect(int) const {
    return QRect();
}

int FigureAccessible::offsetAtPoint(const QPoint&) const {
    // Means that no character lies at the point, in keeping with the empty rectangle from
    // characterRect.
    return -1;
}

void FigureAccessible::scrollToSubstring(int, int) {}

QString FigureAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return QString();
}

void ReadAsFigure(QLabel& label) {
    // The factory must be in place before the old interface is dropped, and the label must already
    // have its name, since the factory turns unnamed labels down.
    InstallFigureAccessibility();
    // Qt made the label's interface when its first text was set, before it had a name; the
    // next query makes it anew, through the factory.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&label))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
