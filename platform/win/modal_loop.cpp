#include "platform/win/modal_loop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <vector>

#include "platform/base/winmsg.h"
#include "platform/files/find.h"
#include "platform/win/dialog_window.h"
#include "platform/win/dispatch.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window_api.h"
#include "platform/win/window_object.h"

namespace {

std::vector<HWND> g_modalStack;
std::function<void(HWND)> g_hook;
// How many modal loops are waiting for display events now: only a message posted while one
// is (by a handler of those events) needs to wake it; one posted by a step is seen at once.
int g_nWaiting = 0;

// Input and painting are served about as often as a display refreshes, not after every
// message: a scan of many small subfolders posts tens of thousands of steps a second, and
// serving the display after each would cost more than the steps. Each step still sets the
// figures and the bar, which only records their new state; the painting that follows shows the
// latest of them.
constexpr std::chrono::milliseconds kServeInterval{16};

// When the loop last let the display serve input; none when a modal run begins, so that the
// first message of every run is followed by a turn and the window appears and answers as soon
// as the first step is done.
std::chrono::steady_clock::time_point g_lastServed;

// Whether the loop lets the display serve input and painting after the message it has just
// delivered: when at least kServeInterval has passed since it last did.
bool ShouldServeInput() {
    auto now = std::chrono::steady_clock::now();
    if (g_lastServed != std::chrono::steady_clock::time_point() &&
        now - g_lastServed < kServeInterval)
        return false;
    g_lastServed = now;
    return true;
}

bool LoopGoesOn(HWND hDialog) {
    if (!IsWindow(hDialog))
        return false;
    return !static_cast<DialogWindow*>(hDialog)->ModalEnded();
}

class ModalStackEntry {
public:
    explicit ModalStackEntry(HWND hDialog) { g_modalStack.push_back(hDialog); }
    ~ModalStackEntry() { g_modalStack.pop_back(); }
    ModalStackEntry(const ModalStackEntry&) = delete;
    ModalStackEntry& operator=(const ModalStackEntry&) = delete;
};

} // namespace

BOOL DispatchOnePostedMessage() {
    std::optional<MSG> msg = ThreadMessageQueue().Take();
    if (!msg)
        return FALSE;
    DispatchMessageGuarded(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    return TRUE;
}

bool ModalLoopIsWaiting() {
    return g_nWaiting > 0;
}

HWND ActiveModalDialog() {
    return g_modalStack.empty() ? nullptr : g_modalStack.back();
}

void SetModalLoopHook(std::function<void(HWND)> hook) {
    g_hook = std::move(hook);
}

LRESULT RunModalLoop(HWND hDialog) {
    if (!IsWindow(hDialog) || hDialog->GetKind() != WindowObject::Kind::Dialog)
        return -1;
    ModalStackEntry entry(hDialog);
    g_lastServed = {};
    bool bShowPending = !IsWindowVisible(hDialog);
    auto showIfPending = [&] {
        if (bShowPending && IsWindow(hDialog)) {
            bShowPending = false;
            ShowWindow(hDialog, SW_SHOWNORMAL);
        }
    };
    while (LoopGoesOn(hDialog)) {
        if (g_hook) {
            FlushWindowUpdates();
            g_hook(hDialog);
            if (!LoopGoesOn(hDialog))
                break;
        }
        if (DispatchOnePostedMessage()) {
            if (ShouldServeInput() && LoopGoesOn(hDialog)) {
                showIfPending();
                FlushWindowUpdates();
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            }
            continue;
        }
        showIfPending();
        FlushWindowUpdates();
        // Each step of a scan queues the next, so with nothing queued the scan has ended and
        // the descriptor its steps shared is given back: the scanned folder's file system is
        // not kept busy while the window shows the figures.
        FindReleaseKeptDescriptor();
        // Tests drive the loop through the hook, so with a hook the loop never sleeps.
        if (g_hook) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            continue;
        }
        ++g_nWaiting;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        --g_nWaiting;
    }
    // No read-ahead worker, and no descriptor into the scanned folder, outlives the outermost
    // dialog's run.
    if (g_modalStack.size() == 1)
        FindStopReadAhead();
    if (!IsWindow(hDialog))
        return -1;
    return static_cast<DialogWindow*>(hDialog)->ModalResult();
}
