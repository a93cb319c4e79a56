#pragma once

// Where a dialog's controls go when some texts need more room than their template gives
// them. A text that does not fit grows from the edge it is aligned to into the free space on
// its open side; where a neighbour or the dialog's edge is in the way, the dialog is widened
// (or made taller) by just enough, with a seam put where it cuts through the fewest controls:
// everything past the seam moves on together, so a column stays a column and keeps its
// alignment, and a control the seam crosses (a ruled line, the progress bar) is stretched.
// When every text fits, every control keeps its template rectangle and the dialog its size.
// Pure geometry in pixels, shared by the Qt layer and the Windows one.

#include <span>
#include <vector>

struct LayoutSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const LayoutSize&, const LayoutSize&) = default;
};

// A rectangle from (x, y) that is width across and height down.
struct LayoutRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

// Which way a control's text may grow across: from its left edge to the right, from its
// right edge to the left, from its centre both ways, or not at all (it is cut off there).
enum class TextGrowth { None, Rightward, Leftward, BothWays };

struct LayoutItem {
    LayoutRect rect;   // in the template, in pixels
    LayoutSize needed; // what its text needs to be shown whole; empty when nothing is needed
    TextGrowth across = TextGrowth::None;
    bool down = false; // whether its text may grow downwards
};

struct LayoutPlan {
    LayoutSize client;             // the dialog's client area
    std::vector<LayoutRect> rects; // one for each item, in the items' order
};

// The plan for items in a client area of the template's size. gap is the room kept between a
// grown text and its neighbours or the dialog's edge, across and down. Never fails: the plan
// only ever adds room, and its search for conflicts is bounded.
LayoutPlan PlanLayout(LayoutSize client, std::span<const LayoutItem> items, LayoutSize gap);
