/*
 * Passing a null module name asks for the running program's module.
 */
#include "platform/afx/resource_handle.h"

#include "platform/win/module.h"

HINSTANCE AfxGetResourceHandle() {
    return GetModuleHandleA(nullptr);
}
