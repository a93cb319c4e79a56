#pragma once

// On Windows the window, dialog and control styles are the system's own.

#include "platform/base/win32/windows_sdk.h"
