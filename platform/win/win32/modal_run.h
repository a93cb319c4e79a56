#pragma once

// The modal runs of the program's dialogs on this thread, innermost first: what EndDialog marks
// and the modal loop (modal_loop.h) reads. A run is made before its dialog exists and the
// dialog joins it as WM_INITDIALOG arrives, so that EndDialog called during the initialisation
// ends the run before its loop begins, as the system's dialog boxes have it. The program runs
// its dialogs on one thread, and so do the runs.

#include <optional>

#include "platform/base/win32/windows_sdk.h"

class ModalRun {
public:
    // Becomes the innermost run.
    ModalRun();
    // Leaves the runs, wherever it stands among them.
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    // The dialog joins the run; it is the run's until the run ends.
    void Attach(HWND hDlg) { m_hDlg = hDlg; }
    HWND Dialog() const { return m_hDlg; }

    void End(INT_PTR nResult) { m_result = nResult; }
    bool Ended() const { return m_result.has_value(); }
    // EndDialog's result, or -1 while the run has not been ended.
    INT_PTR Result() const { return m_result.value_or(-1); }

    // The run the dialog belongs to, or nullptr.
    static ModalRun* Of(HWND hDlg);

private:
    HWND m_hDlg = nullptr;
    std::optional<INT_PTR> m_result; // set once the run is ended
    ModalRun* m_pOuter;
};

// Ends the modal run of hDlg with nResult: its loop returns once the message being handled now
// is done, and the dialog is hidden and destroyed then. A dialog that runs in no loop of the
// layer's (a modeless one) is ended by the system's EndDialog. FALSE when hDlg is no window.
BOOL CobblebyEndDialog(HWND hDlg, INT_PTR nResult);
