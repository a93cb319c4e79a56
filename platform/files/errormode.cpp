/*
 * Swaps one static value, initially 0, so callers can restore it.
 */
#include "platform/files/errormode.h"

namespace {

UINT errorMode = 0;

} // namespace

UINT SetErrorMode(UINT uMode) {
    UINT previous = errorMode;
    errorMode = uMode;
    return previous;
}
