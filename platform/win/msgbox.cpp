/*
 * Turns a message box call into a record of its text, caption and type, then either hands the
 * record to the hook or shows it in a QMessageBox and waits until it is closed. AfxMessageBox goes
 * the same way, with the innermost modal dialog as its owner.
 */
#include "platform/win/msgbox.h"

#include <QMessageBox>

#include "platform/base/winmsg.h"
#include "platform/text/textconv.h"
#include "platform/win/appname.h"
#include "platform/win/modal_state.h"
#include "platform/win/window_object.h"

namespace {

std::function<int(const MessageBoxRecord&)> g_hook;

QMessageBox::Icon IconFor(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

void SetMessageBoxHook(std::function<int(const MessageBoxRecord&)> hook) {
    g_hook = std::move(hook);
}

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    MessageBoxRecord record{lpText ? lpText : "", lpCaption ? lpCaption : "Error", uType};
    if (g_hook)
        return g_hook(record);
    // A handle that names no live window gives a box without a parent, as when AfxMessageBox is
    // called with no modal run.
    QWidget* parent = WindowObject::IsLive(hWnd) ? hWnd->Widget() : nullptr;
    QMessageBox box(IconFor(uType), QString::fromStdString(AnsiToUtf8(record.caption)),
                    QString::fromStdString(AnsiToUtf8(record.text)), QMessageBox::Ok, parent);
    // Otherwise Qt guesses the format, and text that looks like markup would be rendered instead
    // of shown as written.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    FlushWindowUpdates();
    box.exec();
    return IDOK;
}

int AfxMessageBox(LPCSTR lpszText, UINT nType) {
    return MessageBoxA(InnermostModalDialog(), lpszText, AfxGetAppName(), nType);
}
