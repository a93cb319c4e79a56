#pragma once

// The walker's join rule: a name joined onto dir needs a separator unless dir is empty or its
// last character (found character-wise in the selected code page) is '\' or '/'. A drive alone
// ("C:") is a folder like any other and gets one. The same on every system.

#include <string_view>

// True when a name joined onto dir needs a separator between them.
bool NeedsSeparator(std::string_view dir);
