/*
 * Copies a resource string into the caller's buffer, cut to fit.
 */
#include "platform/win/resstring.h"

#include <algorithm>
#include <cstring>

#include "platform/win/module.h"
#include "platform/win/resource_data.h"

int LoadStringA(HINSTANCE hInstance, UINT nID, LPSTR lpBuffer, int nBufferMax) {
    if (lpBuffer == nullptr || nBufferMax <= 0)
        return 0;
    lpBuffer[0] = '\0';
    const char* text = hInstance == GetModuleHandleA(nullptr) ? FindStringResource(nID) : nullptr;
    if (text == nullptr)
        return 0;
    // One byte is kept for the NUL: with nBufferMax 4, "Hello" becomes "Hel" and 3 is returned.
    std::size_t n = std::min(std::strlen(text), static_cast<std::size_t>(nBufferMax - 1));
    std::memcpy(lpBuffer, text, n);
    lpBuffer[n] = '\0';
    return static_cast<int>(n);
}
