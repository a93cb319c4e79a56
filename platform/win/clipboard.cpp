#include "platform/win/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <string>

#include "platform/text/textconv.h"

namespace {

bool g_open = false;

// The toolkit's clipboard, or nullptr before the toolkit has started.
QClipboard* Clipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

// The text of a CF_TEXT block as the toolkit takes it: up to the first NUL, CR LF as LF.
QString TextOf(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::string lines;
    lines.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            lines += bytes[i];
    }
    return QString::fromStdString(AnsiToUtf8(lines));
}

} // namespace

BOOL OpenClipboard(HWND) {
    if (g_open || Clipboard() == nullptr)
        return FALSE;
    g_open = true;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!g_open)
        return FALSE;
    Clipboard()->clear();
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
    if (!g_open || uFormat != CF_TEXT || GlobalSize(hMem) == 0)
        return nullptr;
    Clipboard()->setText(TextOf(GlobalBytes(hMem)));
    GlobalFree(hMem);
    return hMem;
}

BOOL CloseClipboard() {
    if (!g_open)
        return FALSE;
    g_open = false;
    return TRUE;
}
