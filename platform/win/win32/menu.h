#pragma once

// On Windows the menus (GetSystemMenu, AppendMenuA, IsMenu) are the system's own.

#include "platform/base/win32/windows_sdk.h"
