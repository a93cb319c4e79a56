#pragma once

// The progress bar control: the layer holds its state (progress_state.h) and a QProgressBar
// draws it. The bar never shows Qt's busy animation: an empty range is drawn as an empty bar.

#include "platform/win/progress_state.h"
#include "platform/win/window_object.h"

struct DialogItemTemplate;

class ProgressControl : public WindowObject {
public:
    ProgressControl(const DialogItemTemplate& item, WindowObject* dialog, QWidget* parent);

    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    const ProgressState& State() const { return m_state; }
    void SyncWidget() override;

private:
    void Show();

    ProgressState m_state;
};
