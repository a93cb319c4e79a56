#pragma once

// On Windows the handles, rectangles, resource names and the dialog procedure's type are the
// system's own.

#include "platform/base/win32/windows_sdk.h"
