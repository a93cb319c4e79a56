#include "platform/win/progress_control.h"

#include <QProgressBar>

#include "platform/win/progress_bar_widget.h"
#include "platform/win/resource_data.h"

ProgressControl::ProgressControl(const DialogItemTemplate& item, WindowObject* pDialog,
                                 QWidget* pParent)
    : WindowObject(Kind::Progress, item.nId, item.dwStyle, item.dwExStyle, pDialog) {
    auto* pBar = new ProgressBarWidget(pParent);
    pBar->setTextVisible(false);
    pBar->setFocusPolicy(Qt::NoFocus);
    SetWidget(pBar);
    SetText(item.pszText ? item.pszText : "");
    Show();
}

LRESULT ProgressControl::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = m_state.Apply(message, wParam, lParam);
    RequestSync();
    return lResult;
}

void ProgressControl::SyncWidget() {
    Show();
}

// QProgressBar paints itself at once whenever a new value moves the bar visibly. Here the new
// state is only recorded and the bar marked for painting, which the modal loop lets the display
// do at its own pace: a step of the scan never waits for the display.
void ProgressControl::Show() {
    auto* pBar = qobject_cast<QProgressBar*>(Widget());
    if (pBar == nullptr)
        return;
    bool bEmpty = m_state.Maximum() <= m_state.Minimum();
    int nMinimum = bEmpty ? 0 : m_state.Minimum();
    int nMaximum = bEmpty ? 1 : m_state.Maximum();
    int nValue = bEmpty ? 0 : m_state.Position();
    if (pBar->minimum() == nMinimum && pBar->maximum() == nMaximum && pBar->value() == nValue)
        return;
    bool bUpdates = pBar->updatesEnabled();
    pBar->setUpdatesEnabled(false);
    pBar->setRange(nMinimum, nMaximum);
    pBar->setValue(nValue);
    pBar->setUpdatesEnabled(bUpdates);
    pBar->update();
}
