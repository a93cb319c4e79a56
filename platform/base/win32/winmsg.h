#pragma once

// On Windows the messages, commands and flags are the system's own; the framework's Help and
// Copy commands are the numbers the framework itself defines.

#include "platform/base/win32/windows_sdk.h"

constexpr UINT ID_HELP = 0xE146;
constexpr UINT ID_EDIT_COPY = 0xE122;
