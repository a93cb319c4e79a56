#pragma once

// Message boxes on Windows: MessageBoxA is the system's own. AfxMessageBox captions the box
// with the program's name and owns it to the active window; when the program runs unseen
// (startup.h) it writes "caption: text" to standard error instead and returns IDOK. What the
// program posts while the box is up is posted once it is closed (held_posts.h).

#include "platform/base/win32/windows_sdk.h"
#include "platform/win/msgbox_hook.h"
