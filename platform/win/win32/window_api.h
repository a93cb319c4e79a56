#pragma once

// On Windows the window services are the system's own, but for three:
// - the framework attaches itself to a window by taking its place as the window's procedure, so
//   the default processing of a message for such a window is the procedure it had before (for a
//   dialog, the dialog manager's), not DefWindowProcA's;
// - the program's dialogs run in the layer's modal loop (modal_loop.h), so EndDialog is the
//   layer's, which ends that loop's run (modal_run.h);
// - what the program posts while one of the system's own modal loops runs (a menu's, a message
//   box's) is held until that loop is over (held_posts.h), so that the scan's steps do not keep
//   its input waiting.

#include "platform/base/win32/windows_sdk.h"
#include "platform/win/win32/default_procedure.h"
#include "platform/win/win32/held_posts.h"
#include "platform/win/win32/modal_run.h"

#define DefWindowProcA CobblebyDefWindowProcA
// CDialog::EndDialog takes this name too, alike wherever the framework is seen.
#define EndDialog CobblebyEndDialog
#define PostMessageA CobblebyPostMessageA
