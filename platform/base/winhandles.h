#pragma once

// The handle types of the window services and the small records they exchange. A handle names
// an object of the window layer; the layer owns every such object, and a handle stays valid
// until the object is destroyed (a window), or for the whole process (an icon, a resource).

#include <cstdint>

#include "platform/base/wintypes.h"

class WindowObject;
class MenuObject;
class IconObject;
class DeviceContext;

using HWND = WindowObject*;
using HMENU = MenuObject*;
using HICON = IconObject*;
using HCURSOR = IconObject*;
using HDC = DeviceContext*;
struct InstanceTag;
using HINSTANCE = const InstanceTag*;
using UINT_PTR = std::uintptr_t;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;

// A resource named by number, in the shape the resource calls take names in.
inline LPCSTR MAKEINTRESOURCEA(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
// Whether a resource name is a number made by MAKEINTRESOURCEA rather than a string.
inline bool IS_INTRESOURCE(LPCSTR name) {
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
    return static_cast<WPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}

using INT_PTR = std::intptr_t;

// A dialog procedure: receives WM_INITDIALOG, with the creator's parameter in lParam, before
// the dialog's window has an object of its own.
using DLGPROC = INT_PTR (*)(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
