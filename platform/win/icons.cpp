#include "platform/win/icons.h"

#include <map>
#include <memory>

#include "platform/base/winmsg.h"
#include "platform/win/icon_object.h"
#include "platform/win/resource_data.h"

struct InstanceTag {};

namespace {

const InstanceTag g_programModule{};

QImage ImageOf(const IconImageData& data) {
    QImage image(data.cx, data.cy, QImage::Format_ARGB32);
    for (int y = 0; y < data.cy; ++y) {
        for (int x = 0; x < data.cx; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * data.cx + x;
            image.setPixel(x, y, i < data.argb.size() ? data.argb[i] : 0u);
        }
    }
    return image;
}

// The image of the resource closest to size, scaled to it if no image has that size.
QImage ImageSized(const IconResource& resource, int size) {
    const IconImageData* pBest = nullptr;
    for (const IconImageData& data : resource.images) {
        if (data.cx == size && data.cy == size)
            return ImageOf(data);
        if (pBest == nullptr || data.cx > pBest->cx)
            pBest = &data;
    }
    if (pBest == nullptr) {
        QImage empty(size, size, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        return empty;
    }
    return ImageOf(*pBest).scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

IconObject::IconObject(QImage large, QImage small)
    : m_large(std::move(large)), m_small(std::move(small)) {}

QIcon IconObject::Icon() const {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(m_large));
    icon.addPixmap(QPixmap::fromImage(m_small));
    return icon;
}

HINSTANCE AfxGetResourceHandle() {
    return &g_programModule;
}
HINSTANCE AfxGetInstanceHandle() {
    return &g_programModule;
}

HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    if (hInstance != &g_programModule || !IS_INTRESOURCE(lpIconName))
        return nullptr;
    auto nId = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(lpIconName));
    static std::map<UINT, std::unique_ptr<IconObject>> loaded;
    if (auto it = loaded.find(nId); it != loaded.end())
        return it->second.get();
    const IconResource* pResource = FindIconResource(nId);
    if (pResource == nullptr)
        return nullptr;
    auto pIcon =
        std::make_unique<IconObject>(ImageSized(*pResource, 32), ImageSized(*pResource, 16));
    HICON hIcon = pIcon.get();
    loaded.emplace(nId, std::move(pIcon));
    return hIcon;
}

int GetSystemMetrics(int nIndex) {
    switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    default:
        return 0;
    }
}
