#include "platform/win/native_title.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <xcb/xcb.h>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

// The atom of name on connection, or XCB_ATOM_NONE if the server gives none.
xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
    xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data());
    std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The two atoms of the title that are not predefined, looked up once per connection.
struct TitleAtoms {
    xcb_connection_t* connection = nullptr;
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
};

const TitleAtoms& AtomsOf(xcb_connection_t* connection) {
    static TitleAtoms atoms;
    if (atoms.connection != connection) {
        atoms.connection = connection;
        atoms.netWmName = Atom(connection, "_NET_WM_NAME");
        atoms.utf8String = Atom(connection, "UTF8_STRING");
    }
    return atoms;
}

} // namespace

void EmptyNativeTitle(const QWidget& window) {
    // Only the xcb platform's windows are X11 windows, whatever other platforms offer.
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    WId id = window.internalWinId();
    if (x11 == nullptr || x11->connection() == nullptr || id == 0)
        return;
    xcb_connection_t* connection = x11->connection();
    auto native = static_cast<xcb_window_t>(id);
    const TitleAtoms& atoms = AtomsOf(connection);
    if (atoms.netWmName != XCB_ATOM_NONE && atoms.utf8String != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, native, atoms.netWmName,
                            atoms.utf8String, 8, 0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, native, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection);
}
