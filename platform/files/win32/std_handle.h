#pragma once

// On Windows the standard handles (GetStdHandle) are the system's own.

#include "platform/base/win32/windows_sdk.h"
