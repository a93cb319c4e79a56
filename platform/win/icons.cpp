/*
 * Turns icon resources into IconObjects with a 32 and a 16 pixel image, and keeps each one so that
 * later loads of the same id return the same handle.
 */
#include "platform/win/icons.h"

#include <map>
#include <memory>

#include "platform/base/winmsg.h"
#include "platform/win/icon_object.h"
#include "platform/win/module.h"
#include "platform/win/resource_data.h"

namespace {

QImage ImageOf(const IconImageData& data) {
    QImage image(data.cx, data.cy, QImage::Format_ARGB32);
    for (int y = 0; y < data.cy; ++y) {
        for (int x = 0; x < data.cx; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * data.cx + x;
            // Pixels are stored row by row: at a width of 32, x 5 in row 2 is element 69. Data
            // that ends early leaves the remaining pixels transparent.
            image.setPixel(x, y, i < data.argb.size() ? data.argb[i] : 0u);
        }
    }
    return image;
}

// The image of the resource closest to size, scaled to it if no image has that size.
QImage ImageSized(const IconResource& resource, int size) {
    const IconImageData* best = nullptr;
    for (const IconImageData& data : resource.images) {
        if (data.cx == size && data.cy == size)
            return ImageOf(data);
        // Without an exact match the widest image is used, whatever the size asked for: from 48
        // and 24 pixel images, both 32 and 16 are scaled from 48. The first of equally wide images
        // is kept.
        if (best == nullptr || data.cx > best->cx)
            best = &data;
    }
    if (best == nullptr) {
        QImage empty(size, size, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        return empty;
    }
    return ImageOf(*best).scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    // Only the program's own module and numeric ids are served; a name given as a string yields
    // null.
    if (hInstance != GetModuleHandleA(nullptr) || !IS_INTRESOURCE(lpIconName))
        return nullptr;
    auto id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(lpIconName));
    // The map owns the icons, and handles stay valid as it grows because it stores pointers. A
    // failed lookup is not recorded, so it is tried again next time.
    static std::map<UINT, std::unique_ptr<IconObject>> loaded;
    if (auto it = loaded.find(id); it != loaded.end())
        return it->second.get();
    const IconResource* resource = FindIconResource(id);
    if (resource == nullptr)
        return nullptr;
    auto icon = std::make_unique<IconObject>(ImageSized(*resource, 32), ImageSized(*resource, 16));
    HICON handle = icon.get();
    loaded.emplace(id, std::move(icon));
    return handle;
}

int GetSystemMetrics(int nIndex) {
    // Only the icon size is answered, matching the large image made by LoadIconA; other metrics
    // give 0.
    switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    default:
        return 0;
    }
}
