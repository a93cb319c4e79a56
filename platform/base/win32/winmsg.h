#pragma once

// On Windows the messages, commands and flags are the system's own; the framework's Help
// command is the one number the framework itself defines.

#include "platform/base/win32/windows_sdk.h"

constexpr UINT ID_HELP = 0xE146;
