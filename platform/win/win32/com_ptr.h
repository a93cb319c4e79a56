#pragma once

// An owned reference to a COM object: released when the pointer goes or is reset. It takes a
// reference over (the one CoCreateInstance or a creating function hands out) and adds none.

#include <memory>

#include "platform/base/win32/windows_sdk.h"

struct ComRelease {
    void operator()(IUnknown* pObject) const {
        if (pObject)
            pObject->Release();
    }
};

template <class T> using ComPtr = std::unique_ptr<T, ComRelease>;
