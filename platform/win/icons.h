#pragma once

// Icons from the program's resources, and the system metrics that size them. An icon handle
// belongs to the loaded program and is never released; loading the same icon again returns
// the same handle.

#include "platform/base/winhandles.h"

// The icon named by MAKEINTRESOURCEA(number) in the resources of the program's module
// (GetModuleHandleA(nullptr)), or nullptr when hInstance is not that module, there is no such
// icon or the name is not a number.
HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);

// SM_CXICON and SM_CYICON (32, the large icon's size); 0 for any other index.
int GetSystemMetrics(int nIndex);
