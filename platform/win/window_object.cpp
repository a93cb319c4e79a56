#include "platform/win/window_object.h"

#include <algorithm>
#include <unordered_set>

#include "platform/afx/winapp.h"
#include "platform/afx/wnd.h"
#include "platform/text/textconv.h"
#include "platform/win/fault_injection.h"
#include "platform/win/msgqueue.h"

namespace {

// The windows whose widgets wait for FlushWindowUpdates, in the order they changed.
std::vector<WindowObject*>& PendingSyncs() {
    static std::vector<WindowObject*> pending;
    return pending;
}

std::unordered_set<const WindowObject*>& LiveWindows() {
    static std::unordered_set<const WindowObject*> live;
    return live;
}

std::vector<std::unique_ptr<WindowObject>>& TopLevelWindows() {
    static std::vector<std::unique_ptr<WindowObject>> windows;
    return windows;
}

} // namespace

WindowObject::WindowObject(Kind kind, int nId, DWORD dwStyle, DWORD dwExStyle,
                           WindowObject* pParent)
    : m_kind(kind), m_nId(nId), m_dwStyle(dwStyle), m_dwExStyle(dwExStyle), m_pParent(pParent) {
    LiveWindows().insert(this);
}

WindowObject::~WindowObject() {
    if (m_bSyncPending)
        std::erase(PendingSyncs(), this);
    DestroyChildren();
    LiveWindows().erase(this);
    ThreadMessageQueue().Purge(this);
    if (m_pWnd != nullptr) {
        AfxOnWindowDestroyed(m_pWnd);
        m_pWnd->m_hWnd = nullptr;
    }
    DeleteWidget();
}

void WindowObject::DestroyChildren() {
    while (!m_children.empty())
        m_children.pop_back();
}

bool WindowObject::IsLive(const WindowObject* hWnd) {
    return hWnd != nullptr && LiveWindows().contains(hWnd);
}

LRESULT WindowObject::Proc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pWnd != nullptr)
        return m_pWnd->WindowProc(message, wParam, lParam);
    return DefaultProc(message, wParam, lParam);
}

LRESULT WindowObject::DefaultProc(UINT, WPARAM, LPARAM) {
    return 0;
}

void WindowObject::SetText(std::string_view text) {
    if (text == m_text)
        return;
    CheckWindowTextAllocation();
    m_text.assign(text);
    ++m_nTextChanges;
    RequestSync();
}

void WindowObject::RequestSync() {
    if (m_bSyncPending)
        return;
    m_bSyncPending = true;
    PendingSyncs().push_back(this);
}

void FlushWindowUpdates() {
    std::vector<WindowObject*> pending;
    pending.swap(PendingSyncs());
    for (WindowObject* pWindow : pending) {
        pWindow->m_bSyncPending = false;
        pWindow->SyncWidget();
    }
}

bool WindowObject::IsEnabled() const {
    if (m_kind == Kind::Dialog)
        return !m_bDialogDisabled;
    return m_pWidget && m_pWidget->isEnabled();
}

void WindowObject::SetEnabled(bool bEnabled) {
    if (m_kind == Kind::Dialog)
        m_bDialogDisabled = !bEnabled;
    else if (m_pWidget)
        m_pWidget->setEnabled(bEnabled);
}

WindowObject* WindowObject::AddChild(std::unique_ptr<WindowObject> pChild) {
    m_children.push_back(std::move(pChild));
    return m_children.back().get();
}

WindowObject* WindowObject::FindChild(int nId) const {
    for (const auto& pChild : m_children) {
        if (pChild->Id() == nId)
            return pChild.get();
    }
    return nullptr;
}

void WindowObject::DestroyChild(WindowObject* pChild) {
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [pChild](const auto& p) { return p.get() == pChild; });
    if (it != m_children.end())
        m_children.erase(it);
}

WindowObject* AdoptTopLevelWindow(std::unique_ptr<WindowObject> pWindow) {
    TopLevelWindows().push_back(std::move(pWindow));
    return TopLevelWindows().back().get();
}

void DestroyTopLevelWindow(WindowObject* pWindow) {
    auto& windows = TopLevelWindows();
    auto it = std::find_if(windows.begin(), windows.end(),
                           [pWindow](const auto& p) { return p.get() == pWindow; });
    if (it == windows.end())
        return;
    // Take it out of the list first, so that nothing reached from its destruction finds it.
    std::unique_ptr<WindowObject> pDoomed = std::move(*it);
    windows.erase(it);
}

QString DisplayText(std::string_view text, bool bPrefix) {
    QString shown = QString::fromStdString(AnsiToUtf8(text));
    QString result;
    result.reserve(shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QChar ch = shown[i];
        if (bPrefix && ch == u'&') {
            if (i + 1 < shown.size() && shown[i + 1] == u'&') {
                result += u'&';
                ++i;
            }
            continue;
        }
        if (ch == u'\t')
            result += u' ';
        else if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            result += QChar(0xFFFD);
        else
            result += ch;
    }
    return result;
}
