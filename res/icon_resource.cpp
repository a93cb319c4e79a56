// Icon 128 as a resource: the two images of the program icon's art (res/icon.h) as pixels.

#include <array>
#include <cstring>
#include <vector>

#include "platform/win/resource_data.h"
#include "res/icon.h"
#include "res/resource.h"

namespace {

// Turns the art into one row-major array of cx * cy pixels that starts out fully transparent. In
// the 16-wide image, column 3 of row 2 is '0' and lands at index 2 * 16 + 3 = 35 as 0xFF000000.
std::vector<std::uint32_t> PixelsOf(const IconImage& art) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(art.cx) * art.cy, 0u);
    for (int y = 0; y < art.cy; ++y) {
        const char* pszRow = art.rows ? art.rows[y] : nullptr;
        std::size_t nLength = pszRow ? std::strlen(pszRow) : 0;
        // A null or short row leaves the rest of its pixels transparent, and characters past cx
        // are ignored.
        for (int x = 0; x < art.cx && static_cast<std::size_t>(x) < nLength; ++x)
            pixels[static_cast<std::size_t>(y) * art.cx + x] = IconPixelArgb(pszRow[x]);
    }
    return pixels;
}

// Members are initialised in the order of declaration, so the pixels must stay ahead of images,
// and images ahead of resource.
struct AppIcon {
    std::vector<std::uint32_t> large = PixelsOf(IconImageLarge());
    std::vector<std::uint32_t> small = PixelsOf(IconImageSmall());
    std::array<IconImageData, 2> images{{
        {IconImageLarge().cx, IconImageLarge().cy, large},
        {IconImageSmall().cx, IconImageSmall().cy, small},
    }};
    IconResource resource{IDI_APP, images};
};

} // namespace

const IconResource* FindIconResource(UINT nId) {
    if (nId != IDI_APP)
        return nullptr;
    // Built on the first request and kept until the program exits, so the returned pointer stays
    // valid.
    static const AppIcon icon;
    return &icon.resource;
}
