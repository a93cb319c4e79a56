/*
 * Keeps one process-wide flag, false until SetRunUnseen stores another value.
 */
#include "platform/win/win32/unseen.h"

namespace {

bool g_bUnseen = false;

} // namespace

void SetRunUnseen(bool unseen) {
    g_bUnseen = unseen;
}

bool RunsUnseen() {
    return g_bUnseen;
}
