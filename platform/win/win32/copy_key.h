#pragma once

// Ctrl+C in a dialog sends the framework's Copy command (WM_COMMAND with ID_EDIT_COPY) to the
// dialog, as the layer does on Linux; a dialog without a handler for it does nothing. The key
// is caught as the calling thread's message queue gives it out, by a hook on the messages taken
// from the queue, so whatever loop takes them (the system's dialog manager, the framework's
// own, a message box's) Ctrl+C does the same. The key is taken only from an enabled dialog (a
// window of the dialog manager's class, or a control in one) and then goes nowhere else; with
// Shift or Alt held too it is left alone.

#include "platform/base/win32/windows_sdk.h"

// Catches Ctrl+C on the thread that makes it, for as long as it lives. When the system refuses
// the hook, Ctrl+C does nothing and everything else works as before.
class CopyKeyHook {
public:
    CopyKeyHook();
    ~CopyKeyHook();
    CopyKeyHook(const CopyKeyHook&) = delete;
    CopyKeyHook& operator=(const CopyKeyHook&) = delete;

private:
    HHOOK m_hook;
};
