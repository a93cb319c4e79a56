#include "platform/win/layout_plan.h"

#include <algorithm>
#include <optional>

namespace {

// A stretch of one axis, from begin up to but not including end.
struct Span {
    int begin;
    int end;
};

bool Overlap(Span a, Span b) {
    return a.begin < b.end && b.begin < a.end;
}

Span Across(const LayoutRect& r) {
    return {r.x, r.x + r.width};
}

Span Down(const LayoutRect& r) {
    return {r.y, r.y + r.height};
}

// Where an item's text reaches: its rectangle, grown from its aligned edge as its text needs.
LayoutRect Extent(const LayoutRect& rect, const LayoutItem& item) {
    LayoutRect extent = rect;
    int extra = item.needed.width - rect.width;
    if (extra > 0) {
        switch (item.across) {
        case TextGrowth::Rightward:
            extent.width = item.needed.width;
            break;
        case TextGrowth::Leftward:
            extent.x = rect.x - extra;
            extent.width = item.needed.width;
            break;
        case TextGrowth::BothWays:
            extent.x = rect.x - extra / 2;
            extent.width = item.needed.width;
            break;
        case TextGrowth::None:
            break;
        }
    }
    if (item.down && item.needed.height > rect.height)
        extent.height = item.needed.height;
    return extent;
}

// Room to be put in along one axis: amount at some seam from low to high (both included).
struct Insertion {
    bool across;
    int amount;
    int low;
    int high;
};

class Planner {
public:
    Planner(LayoutSize client, std::span<const LayoutItem> items, LayoutSize gap)
        : m_client(client), m_items(items), m_gap(gap) {
        for (const LayoutItem& item : items)
            m_rects.push_back(item.rect);
    }

    LayoutPlan Run() {
        // Each round removes one conflict and none comes back, since room is only added;
        // the bound keeps a plan of odd items from running on.
        const std::size_t rounds = 4 * m_items.size() * m_items.size() + 4;
        for (std::size_t round = 0; round < rounds; ++round) {
            std::optional<Insertion> conflict = FirstConflict();
            if (!conflict)
                break;
            Insert(*conflict);
        }
        LayoutPlan plan{m_client, {}};
        for (std::size_t i = 0; i < m_items.size(); ++i)
            plan.rects.push_back(Extent(m_rects[i], m_items[i]));
        return plan;
    }

private:
    LayoutRect ExtentOf(std::size_t i) const { return Extent(m_rects[i], m_items[i]); }

    std::optional<Insertion> FirstConflict() const {
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (auto found = ConflictAcross(i))
                return found;
            if (auto found = ConflictDown(i))
                return found;
        }
        return std::nullopt;
    }

    // A grown text that comes closer than the gap to a control beside it in its row, or to
    // the dialog's edge. Only a control wholly to one side counts: the seam then goes
    // between the two, so that the room put in parts them.
    std::optional<Insertion> ConflictAcross(std::size_t i) const {
        Span own = Across(m_rects[i]);
        LayoutRect extent = ExtentOf(i);
        Span reach = Across(extent);
        if (reach.begin < own.begin) {
            if (reach.begin - m_gap.width < 0)
                return Insertion{true, m_gap.width - reach.begin, 0, own.begin};
            for (std::size_t j = 0; j < m_items.size(); ++j) {
                Span other = Across(m_rects[j]);
                LayoutRect theirs = ExtentOf(j);
                if (j == i || other.end > own.begin || !Overlap(Down(extent), Down(theirs)))
                    continue;
                int amount = Across(theirs).end + m_gap.width - reach.begin;
                if (amount > 0)
                    return Insertion{true, amount, other.end, own.begin};
            }
        }
        if (reach.end > own.end) {
            if (reach.end + m_gap.width > m_client.width)
                return Insertion{true, reach.end + m_gap.width - m_client.width, own.end,
                                 m_client.width};
            for (std::size_t j = 0; j < m_items.size(); ++j) {
                Span other = Across(m_rects[j]);
                LayoutRect theirs = ExtentOf(j);
                if (j == i || other.begin < own.end || !Overlap(Down(extent), Down(theirs)))
                    continue;
                int amount = reach.end + m_gap.width - Across(theirs).begin;
                if (amount > 0)
                    return Insertion{true, amount, own.end, other.begin};
            }
        }
        return std::nullopt;
    }

    // A text grown downwards that comes closer than the gap to a control below it, or to the
    // dialog's bottom edge; again only one wholly below counts.
    std::optional<Insertion> ConflictDown(std::size_t i) const {
        Span own = Down(m_rects[i]);
        LayoutRect extent = ExtentOf(i);
        Span reach = Down(extent);
        if (reach.end <= own.end)
            return std::nullopt;
        if (reach.end + m_gap.height > m_client.height)
            return Insertion{false, reach.end + m_gap.height - m_client.height, own.end,
                             m_client.height};
        for (std::size_t j = 0; j < m_items.size(); ++j) {
            Span other = Down(m_rects[j]);
            LayoutRect theirs = ExtentOf(j);
            if (j == i || other.begin < own.end || !Overlap(Across(extent), Across(theirs)))
                continue;
            int amount = reach.end + m_gap.height - Down(theirs).begin;
            if (amount > 0)
                return Insertion{false, amount, own.end, other.begin};
        }
        return std::nullopt;
    }

    // How many controls a seam at position crosses.
    int Crossed(bool across, int position) const {
        int count = 0;
        for (const LayoutRect& rect : m_rects) {
            Span span = across ? Across(rect) : Down(rect);
            if (span.begin < position && position < span.end)
                ++count;
        }
        return count;
    }

    // The seam from low to high that crosses the fewest controls, the first of them. Only
    // the ends and the controls' edges need be tried: between two edges the count is the same.
    int Seam(const Insertion& insertion) const {
        std::vector<int> candidates{insertion.low, insertion.high};
        for (const LayoutRect& rect : m_rects) {
            Span span = insertion.across ? Across(rect) : Down(rect);
            for (int edge : {span.begin, span.end}) {
                if (insertion.low <= edge && edge <= insertion.high)
                    candidates.push_back(edge);
            }
        }
        std::sort(candidates.begin(), candidates.end());
        int best = candidates.front();
        int fewest = Crossed(insertion.across, best);
        for (int candidate : candidates) {
            int crossed = Crossed(insertion.across, candidate);
            if (crossed < fewest) {
                fewest = crossed;
                best = candidate;
            }
        }
        return best;
    }

    // Everything that starts at the seam or after it moves on by the amount; what the seam
    // crosses is stretched by it, and so is the dialog.
    void Insert(const Insertion& insertion) {
        int seam = Seam(insertion);
        for (LayoutRect& rect : m_rects) {
            Span span = insertion.across ? Across(rect) : Down(rect);
            if (span.begin >= seam) {
                (insertion.across ? rect.x : rect.y) += insertion.amount;
            } else if (span.end > seam) {
                (insertion.across ? rect.width : rect.height) += insertion.amount;
            }
        }
        (insertion.across ? m_client.width : m_client.height) += insertion.amount;
    }

    LayoutSize m_client;
    std::span<const LayoutItem> m_items;
    LayoutSize m_gap;
    std::vector<LayoutRect> m_rects;
};

} // namespace

LayoutPlan PlanLayout(LayoutSize client, std::span<const LayoutItem> items, LayoutSize gap) {
    return Planner(client, items, gap).Run();
}
