#pragma once

// On Windows the basic types, constants and the find record are the system's own.

#include "platform/base/win32/windows_sdk.h"
