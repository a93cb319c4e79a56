#pragma once

// On Windows path joining (_makepath_s) is the runtime's own; the walker's join rule is the
// program's: a name joined onto dir needs a separator unless dir is empty or its last
// character (found character-wise in the selected code page) is '\' or '/'. A drive alone
// ("C:") is a folder like any other and gets one.

#include <cstdlib>
#include <string_view>

bool NeedsSeparator(std::string_view dir);
