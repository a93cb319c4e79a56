#include "platform/files/errormode.h"

namespace {

UINT g_uErrorMode = 0;

} // namespace

UINT SetErrorMode(UINT uMode) {
    UINT uPrevious = g_uErrorMode;
    g_uErrorMode = uMode;
    return uPrevious;
}

UINT GetErrorMode() {
    return g_uErrorMode;
}
