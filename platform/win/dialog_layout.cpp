#include "platform/win/dialog_layout.h"

#include <QLabel>
#include <QScreen>
#include <algorithm>

#include "platform/base/winstyle.h"
#include "platform/win/static_text_extent.h"
#include "platform/win/text_growth.h"

namespace {

LayoutRect ToLayout(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

LayoutSize ToLayout(const QSize& size) {
    return {std::max(0, size.width()), std::max(0, size.height())};
}

QRect FromLayout(const LayoutRect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

// A dialog that grew past the right or bottom edge of the available area moves back in.
void KeepInsideScreen(QWidget& dialog) {
    QScreen* screen = dialog.screen();
    if (screen == nullptr || !dialog.isVisible())
        return;
    QRect available = screen->availableGeometry();
    QRect frame = dialog.frameGeometry();
    // The shift is never positive: a right edge at 849 against an available 799 gives -50, and a
    // frame already inside gives 0.
    QPoint shift(std::min(0, available.right() - frame.right()),
                 std::min(0, available.bottom() - frame.bottom()));
    QPoint topLeft = frame.topLeft() + shift;
    // Left and top are applied last, so a frame larger than the area keeps its top left corner on
    // the screen.
    topLeft.setX(std::max(topLeft.x(), available.left()));
    topLeft.setY(std::max(topLeft.y(), available.top()));
    if (topLeft != frame.topLeft())
        dialog.move(topLeft);
}

} // namespace

void DialogLayout::AddControl(QWidget* widget, QRect rect, DWORD style, bool isStaticText) {
    Control control;
    control.widget = widget;
    control.rect = rect;
    control.across = isStaticText ? TextGrowthOfStatic(style) : TextGrowth::None;
    control.isStaticText = isStaticText;
    m_controls.push_back(std::move(control));
}

QSize DialogLayout::NeededBy(Control& control) {
    auto* label = qobject_cast<QLabel*>(control.widget.data());
    if (label == nullptr || !control.isStaticText)
        return {};
    // Measuring is repeated only when the text or font has changed since the last time.
    if (label->text() != control.measuredText || label->font() != control.measuredFont) {
        control.measuredText = label->text();
        control.measuredFont = label->font();
        control.needed = StaticTextExtent(*label);
    }
    return control.needed;
}

void DialogLayout::Start(QWidget* dialog, QSize client, QSize gap) {
    m_dialog = dialog;
    m_client = client;
    m_gap = gap;
    Arrange();
}

void DialogLayout::Arrange() {
    if (!m_dialog)
        return;
    std::vector<LayoutItem> items;
    std::vector<QWidget*> widgets;
    for (Control& control : m_controls) {
        if (!control.widget)
            continue;
        items.push_back({ToLayout(control.rect), ToLayout(NeededBy(control)), control.across,
                         control.isStaticText});
        widgets.push_back(control.widget.data());
    }
    LayoutPlan plan = PlanLayout(ToLayout(m_client), items, ToLayout(m_gap));
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        if (QRect planned = FromLayout(plan.rects[i]); widgets[i]->geometry() != planned)
            widgets[i]->setGeometry(planned);
    }
    const QSize client(plan.client.width, plan.client.height);
    if (m_dialog->size() != client || m_dialog->minimumSize() != client) {
        bool grew = client.width() > m_dialog->width() || client.height() > m_dialog->height();
        m_dialog->setFixedSize(client);
        if (grew)
            KeepInsideScreen(*m_dialog);
    }
}
