#pragma once

// What a static text control needs to show its text whole, measured as the control draws it.

#include "platform/base/win32/windows_sdk.h"
#include "platform/win/layout_plan.h"

// The size of the control's current text in the control's own font (the one WM_GETFONT
// gives; the system font when it has none), as GetTextExtentPoint32A measures it on the
// control's device context, plus the border the control keeps outside its client area (a
// sunken frame's edge). A '&' is left out as the control leaves it out, unless SS_NOPREFIX
// shows it. An empty text, or one that cannot be measured, needs nothing: {0, 0}.
LayoutSize StaticTextNeeds(HWND hStatic);
