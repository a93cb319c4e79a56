#pragma once

// The module the program's resources are loaded from.

#include "platform/base/winhandles.h"

// The program itself: the same handle AfxWinMain gives the application as m_hInstance.
HINSTANCE AfxGetResourceHandle();
