#pragma once

// Where a dialog's controls go when some texts need more room than their template gives
// them. A text that does not fit grows from the edge it is aligned to into the free space on
// its open side; where a neighbour or the dialog's edge is in the way, the dialog is widened
// (or made taller) by just enough, with a seam put where it cuts through the fewest controls:
// everything past the seam moves on together, so a column stays a column and keeps its
// alignment, and a control the seam crosses (a ruled line, the progress bar) is stretched.
// When every text fits, every control keeps its template rectangle and the dialog its size.

#include <QRect>
#include <QSize>
#include <span>
#include <vector>

// Which way a control's text may grow across: from its left edge to the right, from its
// right edge to the left, from its centre both ways, or not at all (it is cut off there).
enum class TextGrowth { None, Rightward, Leftward, BothWays };

struct LayoutItem {
    QRect rect;   // in the template, in pixels
    QSize needed; // what its text needs to be shown whole; empty when nothing is needed
    TextGrowth across = TextGrowth::None;
    bool down = false; // whether its text may grow downwards
};

struct LayoutPlan {
    QSize client;             // the dialog's client area
    std::vector<QRect> rects; // one for each item, in the items' order
};

// The plan for items in a client area of the template's size. gap is the room kept between a
// grown text and its neighbours or the dialog's edge, across and down. Never fails: the plan
// only ever adds room, and its search for conflicts is bounded.
LayoutPlan PlanLayout(QSize client, std::span<const LayoutItem> items, QSize gap);
