#pragma once

// What a static text's label needs to show its text whole.

#include <QSize>

class QLabel;

// The size the label needs for its current text: the text's box in the fonts that actually
// draw it (a fallback font, for characters its own font lacks, may reach higher or lower),
// and around it the frame, the margin and the indent that the label keeps inside its edges.
// An empty text needs nothing.
QSize StaticTextExtent(const QLabel& label);
