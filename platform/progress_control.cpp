/*
 * Shows a progress control as a QProgressBar: DefaultProc lets m_state interpret each message,
 * then Show copies the resulting range and position to the widget.
 */
#include "platform/progress_control.h"

#include <QProgressBar>

#include "platform/resource_data.h"

ProgressControl::ProgressControl(const DialogItemTemplate& item, WindowObject* pDialog,
                                 QWidget* pParent)
    : WindowObject(Kind::Progress, item.nId, item.dwStyle, item.dwExStyle, pDialog) {
    auto* pBar = new QProgressBar(pParent);
    pBar->setTextVisible(false);
    pBar->setFocusPolicy(Qt::NoFocus);
    SetWidget(pBar);
    SetText(item.pszText ? item.pszText : "");
    Show();
}

LRESULT ProgressControl::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = m_state.Apply(message, wParam, lParam);
    Show();
    return lResult;
}

void ProgressControl::Show() {
    auto* pBar = qobject_cast<QProgressBar*>(Widget());
    if (pBar == nullptr)
        return;
    // An empty or inverted range is drawn as an empty bar, since Qt shows a range of 0 to 0 as a
    // busy indicator.
    if (m_state.Maximum() <= m_state.Minimum()) {
        pBar->setRange(0, 1);
        pBar->setValue(0);
        return;
    }
    // The range goes first because QProgressBar ignores a value outside its current range.
    pBar->setRange(m_state.Minimum(), m_state.Maximum());
    pBar->setValue(m_state.Position());
}
