#pragma once

// On Windows painting (BeginPaint, EndPaint, DrawIcon) is the system's own.

#include "platform/base/win32/windows_sdk.h"
