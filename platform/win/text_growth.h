#pragma once

// Which way a static text grows when its text needs more room than its template gives it,
// read from its style alike on both systems: from the edge its alignment names, or, for the
// styles that cut a text off at its right edge (SS_LEFTNOWORDWRAP, SS_SIMPLE) and for every
// other kind of static control, not at all.

#include "platform/base/winstyle.h"
#include "platform/base/wintypes.h"
#include "platform/win/layout_plan.h"

// The growth of a static text whose window style is style.
TextGrowth TextGrowthOfStatic(DWORD style);
