#pragma once

// The state of the modal runs: which dialogs have one, innermost last; whether a dialog's run
// has been ended and with what result; and whether a loop is waiting for display events. The
// modal loop keeps it; EndDialog, the active-window lookup and message boxes read or mark it.
// It knows windows only as handles.

#include "platform/base/winhandles.h"

// A modal run of a dialog for the life of the object. An end marked before the run began (in
// WM_INITDIALOG) ends it at once.
class ModalRun {
public:
    explicit ModalRun(HWND dialog);
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;

    bool Ended() const;
    // The result EndDialog gave, or -1 when the run was not ended.
    LRESULT Result() const;

private:
    HWND m_dialog;
};

// Marks the dialog's run (the current one, or the next one to begin) as ended with result.
void MarkModalRunEnded(HWND dialog, LRESULT result);
// Forgets every mark of the dialog; its window is being destroyed.
void ForgetModalRuns(HWND dialog);

// The dialog whose modal run is innermost now, or nullptr.
HWND InnermostModalDialog();

// Whether a modal loop is waiting for display events, so that a posted message must wake it.
bool ModalLoopIsWaiting();

// Counts a loop as waiting for the life of the object.
class ModalWait {
public:
    ModalWait();
    ~ModalWait();
    ModalWait(const ModalWait&) = delete;
    ModalWait& operator=(const ModalWait&) = delete;
};
