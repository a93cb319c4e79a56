#pragma once

// What assistive technology reads of a static text that the program's resources name for what
// it stands for (a figure, whose text is only a value): the name and description from the
// resources, and the text it shows as its value and its text. Without such a name a label
// reads as Qt reads any label, its text as its name.

#include <QAccessibleWidget>

class QLabel;

class FigureAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit FigureAccessible(QLabel* label);

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // The text as shown, for reading only: there is no cursor and nothing can be selected.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QString Shown() const;
};

// Makes a label that has just been given an accessible name read through FigureAccessible from
// now on. The first call makes Qt read every label that has an accessible name so; Qt owns the
// interfaces it creates.
void ReadAsFigure(QLabel& label);
