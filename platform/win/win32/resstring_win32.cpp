/*
 * Copies a string resource into the caller's buffer, cut to fit and always terminated if the
 * buffer has any room.
 */
#include "platform/win/resstring.h"

#include <algorithm>
#include <cstring>

#include "platform/win/resource_data.h"

int CobblebyLoadStringA(HINSTANCE hInstance, UINT nID, LPSTR lpBuffer, int nBufferMax) {
    if (lpBuffer == nullptr || nBufferMax <= 0)
        return 0;
    lpBuffer[0] = '\0';
    const char* pszText =
        hInstance == GetModuleHandleA(nullptr) ? FindStringResource(nID) : nullptr;
    if (pszText == nullptr)
        return 0;
    // With nBufferMax 4, "Hello" is stored as "Hel" and 3 is returned.
    std::size_t n = std::min(std::strlen(pszText), static_cast<std::size_t>(nBufferMax - 1));
    std::memcpy(lpBuffer, pszText, n);
    lpBuffer[n] = '\0';
    return static_cast<int>(n);
}
