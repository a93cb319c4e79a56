#pragma once

// On Windows decimal formatting (_itoa, _i64toa) is the runtime's own.

#include <cstdlib>
