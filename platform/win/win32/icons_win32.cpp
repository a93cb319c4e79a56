#include "platform/win/icons.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/win/resource_data.h"

namespace {

// The image of the resource nearest to the system's large-icon size.
const IconImageData* LargeImage(const IconResource& resource) {
    const IconImageData* best = nullptr;
    int cxWanted = GetSystemMetrics(SM_CXICON);
    for (const IconImageData& image : resource.images) {
        if (best == nullptr || std::abs(image.cx - cxWanted) < std::abs(best->cx - cxWanted))
            best = &image;
    }
    return best;
}

// Releases a bitmap when the icon has been made from it: the icon keeps its own copies.
struct BitmapDeleter {
    void operator()(HBITMAP hBitmap) const {
        if (hBitmap)
            DeleteObject(hBitmap);
    }
};
using OwnedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// An icon from 0xAARRGGBB pixels: a 32-bit colour image with its alpha, and the mask that
// systems without alpha blending use.
HICON MakeIcon(const IconImageData& image) {
    if (image.cx <= 0 || image.cy <= 0 ||
        image.argb.size() < static_cast<std::size_t>(image.cx) * image.cy)
        return nullptr;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = image.cx;
    header.bV5Height = -image.cy;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* pBits = nullptr;
    HDC hScreen = GetDC(nullptr);
    OwnedBitmap colour(CreateDIBSection(hScreen, reinterpret_cast<BITMAPINFO*>(&header),
                                        DIB_RGB_COLORS, &pBits, nullptr, 0));
    ReleaseDC(nullptr, hScreen);
    if (!colour || pBits == nullptr)
        return nullptr;
    auto* pPixels = static_cast<std::uint32_t*>(pBits);
    // The mask: one bit a pixel, rows padded to 16 bits, set where the pixel is transparent.
    int nMaskRow = ((image.cx + 15) / 16) * 2;
    std::vector<BYTE> mask(static_cast<std::size_t>(nMaskRow) * image.cy, 0);
    for (int y = 0; y < image.cy; ++y) {
        for (int x = 0; x < image.cx; ++x) {
            std::uint32_t argb = image.argb[static_cast<std::size_t>(y) * image.cx + x];
            pPixels[static_cast<std::size_t>(y) * image.cx + x] = argb;
            if ((argb >> 24) == 0)
                mask[static_cast<std::size_t>(y) * nMaskRow + x / 8] |=
                    static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    OwnedBitmap monochrome(CreateBitmap(image.cx, image.cy, 1, 1, mask.data()));
    if (!monochrome)
        return nullptr;
    ICONINFO info{TRUE, 0, 0, monochrome.get(), colour.get()};
    return CreateIconIndirect(&info);
}

} // namespace

HICON CobblebyLoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    if (hInstance != GetModuleHandleA(nullptr) || !IS_INTRESOURCE(lpIconName))
        return nullptr;
    auto nId = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(lpIconName));
    // Each icon is made once and belongs to the program for the rest of the run.
    static std::map<UINT, HICON> loaded;
    if (auto it = loaded.find(nId); it != loaded.end())
        return it->second;
    const IconResource* pResource = FindIconResource(nId);
    const IconImageData* pImage = pResource ? LargeImage(*pResource) : nullptr;
    HICON hIcon = pImage ? MakeIcon(*pImage) : nullptr;
    if (hIcon)
        loaded.emplace(nId, hIcon);
    return hIcon;
}
