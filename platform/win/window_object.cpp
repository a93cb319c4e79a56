#include "platform/win/window_object.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "platform/base/never_destroyed.h"
#include "platform/text/textconv.h"
#include "platform/win/fault_injection.h"
#include "platform/win/modal_state.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window_procedure.h"

namespace {

// The windows whose widgets wait for FlushWindowUpdates, in the order they changed.
// The registries are never destroyed: when a library calls exit() while a dialog runs, the
// dialog's widgets are still in use further up the stack, so nothing at exit may delete them.
std::vector<WindowObject*>& PendingSyncs() {
    static NeverDestroyed<std::vector<WindowObject*>> pending;
    return pending.get();
}

// The list that FlushWindowUpdates worked through last, kept with its room so that the windows
// a scan step changes are marked without allocating: a step that walked a subfolder steps the
// bar even when memory has run out.
std::vector<WindowObject*>& SpareSyncs() {
    static std::vector<WindowObject*> spare;
    return spare;
}

std::unordered_set<const WindowObject*>& LiveWindows() {
    static NeverDestroyed<std::unordered_set<const WindowObject*>> live;
    return live.get();
}

std::vector<std::unique_ptr<WindowObject>>& TopLevelWindows() {
    static NeverDestroyed<std::vector<std::unique_ptr<WindowObject>>> windows;
    return windows.get();
}

} // namespace

WindowObject::WindowObject(WindowKind kind, int id, DWORD style, DWORD exStyle,
                           WindowObject* parent)
    : m_kind(kind), m_id(id), m_style(style), m_exStyle(exStyle), m_parent(parent) {
    LiveWindows().insert(this);
}

WindowObject::~WindowObject() {
    if (m_syncPending)
        std::erase(PendingSyncs(), this);
    DestroyChildren();
    LiveWindows().erase(this);
    ThreadMessageQueue().Purge(this);
    ForgetModalRuns(this);
    if (WindowProcedure* procedure = std::exchange(m_procedure, nullptr))
        procedure->WindowDestroyed();
    DeleteWidget();
}

void WindowObject::DestroyChildren() {
    while (!m_children.empty())
        m_children.pop_back();
}

bool WindowObject::IsLive(const WindowObject* window) {
    return window != nullptr && LiveWindows().contains(window);
}

LRESULT WindowObject::Proc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_procedure != nullptr)
        return m_procedure->WindowProc(message, wParam, lParam);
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
    ++m_textChanges;
    RequestSync();
}

// Marked only once it is on the list, so that a window whose marking ran out of memory is
// marked again by its next change.
void WindowObject::RequestSync() {
    if (m_syncPending)
        return;
    PendingSyncs().push_back(this);
    m_syncPending = true;
}

void FlushWindowUpdates() {
    std::vector<WindowObject*> pending = std::move(SpareSyncs());
    pending.clear();
    pending.swap(PendingSyncs());
    bool outOfMemory = false;
    for (WindowObject* window : pending) {
        window->m_syncPending = false;
        // A widget that memory runs out for keeps its old state until its window changes
        // again; the others are still brought up to date.
        try {
            CheckWidgetSyncAllocation();
            window->SyncWidget();
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
    }
    pending.clear();
    SpareSyncs() = std::move(pending);
    if (outOfMemory)
        throw std::bad_alloc();
}

bool WindowObject::IsEnabled() const {
    if (m_kind == WindowKind::Dialog)
        return !m_dialogDisabled;
    return m_widget && m_widget->isEnabled();
}

void WindowObject::SetEnabled(bool enabled) {
    if (m_kind == WindowKind::Dialog)
        m_dialogDisabled = !enabled;
    else if (m_widget)
        m_widget->setEnabled(enabled);
}

WindowObject* WindowObject::AddChild(std::unique_ptr<WindowObject> child) {
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

WindowObject* WindowObject::FindChild(int id) const {
    for (const auto& child : m_children) {
        if (child->Id() == id)
            return child.get();
    }
    return nullptr;
}

void WindowObject::DestroyChild(WindowObject* child) {
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [child](const auto& p) { return p.get() == child; });
    if (it != m_children.end())
        m_children.erase(it);
}

WindowObject* AdoptTopLevelWindow(std::unique_ptr<WindowObject> window) {
    TopLevelWindows().push_back(std::move(window));
    return TopLevelWindows().back().get();
}

void DestroyTopLevelWindow(WindowObject* window) {
    auto& windows = TopLevelWindows();
    auto it = std::find_if(windows.begin(), windows.end(),
                           [window](const auto& p) { return p.get() == window; });
    if (it == windows.end())
        return;
    // Take it out of the list first, so that nothing reached from its destruction finds it.
    std::unique_ptr<WindowObject> doomed = std::move(*it);
    windows.erase(it);
}

BOOL AttachWindowProcedure(HWND window, WindowProcedure* procedure) {
    if (!WindowObject::IsLive(window) || window->Procedure() != nullptr || procedure == nullptr)
        return FALSE;
    window->SetProcedure(procedure);
    return TRUE;
}

void DetachWindowProcedure(HWND window, const WindowProcedure* procedure) {
    if (WindowObject::IsLive(window) && window->Procedure() == procedure)
        window->SetProcedure(nullptr);
}

WindowProcedure* WindowProcedureOf(HWND window) {
    return WindowObject::IsLive(window) ? window->Procedure() : nullptr;
}

QString DisplayText(std::string_view text, bool prefix) {
    QString shown = QString::fromStdString(AnsiToUtf8(text));
    QString result;
    result.reserve(shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QChar ch = shown[i];
        if (prefix && ch == u'&') {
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
