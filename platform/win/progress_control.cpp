#include "platform/win/progress_control.h"

#include <QProgressBar>

#include "platform/win/progress_bar_widget.h"
#include "platform/win/resource_data.h"

ProgressControl::ProgressControl(const DialogItemTemplate& item, WindowObject* dialog,
                                 QWidget* parent)
    : WindowObject(WindowKind::Progress, item.id, item.style, item.exStyle, dialog) {
    auto* bar = new ProgressBarWidget(parent);
    bar->setTextVisible(false);
    bar->setFocusPolicy(Qt::NoFocus);
    SetWidget(bar);
    SetText(item.text ? item.text : "");
    Show();
}

LRESULT ProgressControl::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = m_state.Apply(message, wParam, lParam);
    RequestSync();
    return result;
}

void ProgressControl::SyncWidget() {
    Show();
}

// QProgressBar paints itself at once whenever a new value moves the bar visibly. Here the new
// state is only recorded and the bar marked for painting, which the modal loop lets the display
// do at its own pace: a step of the scan never waits for the display.
void ProgressControl::Show() {
    auto* bar = qobject_cast<QProgressBar*>(Widget());
    if (bar == nullptr)
        return;
    bool empty = m_state.Maximum() <= m_state.Minimum();
    int minimum = empty ? 0 : m_state.Minimum();
    int maximum = empty ? 1 : m_state.Maximum();
    int value = empty ? 0 : m_state.Position();
    if (bar->minimum() == minimum && bar->maximum() == maximum && bar->value() == value)
        return;
    bool updates = bar->updatesEnabled();
    bar->setUpdatesEnabled(false);
    bar->setRange(minimum, maximum);
    bar->setValue(value);
    bar->setUpdatesEnabled(updates);
    bar->update();
}
