#pragma once

// The modal loop of the program's dialogs on Windows, the only message loop the program runs.
// It takes the oldest posted message (for any window, so that a loop nested in a handler, the
// About box's, keeps its outer dialog's scan going) and delivers it, then delivers every
// keyboard and mouse message and every paint waiting by then, and repeats; with nothing
// waiting it waits for the next message of any kind. The system's own loop delivers every
// posted message before any input, and a scan always has its next step posted, so there the
// keyboard, the mouse and painting would wait for the whole scan; here they wait at most for
// the step under way. One message is delivered at a time, each to its end.
//
// A message for the dialog or one of its controls goes through the dialog manager
// (IsDialogMessageA: Tab, Enter, Esc, mnemonics); any other is translated and dispatched.
// Every message is fetched by PeekMessageA with PM_REMOVE or by GetMessageA, so the thread's
// message hooks see each one. A dialog that is hidden when its run begins is shown (unless the
// program runs unseen) after the run's first message, or as soon as nothing waits.
// WM_QUIT ends the loop and is posted again, for the loop outside it.

#include "platform/win/win32/modal_run.h"

// Runs until the run is ended (CobblebyEndDialog) or its dialog is destroyed; returns the run's
// result, -1 when the dialog went without one.
INT_PTR RunModalLoop(ModalRun& run);
