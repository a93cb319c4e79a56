#include "platform/win/modal_loop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>

#include "platform/base/winmsg.h"
#include "platform/files/find.h"
#include "platform/win/dispatch.h"
#include "platform/win/first_paint.h"
#include "platform/win/modal_state.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window_api.h"
#include "platform/win/window_object.h"

namespace {

std::function<void(HWND)> g_hook;

// Input and painting are served about as often as a display refreshes, not after every
// message: a scan posts tens of thousands of steps a second, and serving the display after
// each would cost more than the steps.
constexpr std::chrono::milliseconds kServeInterval{16};

// How long a run waits, before its first message, for the window system to put its dialog on
// the screen. A window manager maps a window in milliseconds; the limit only bounds the delay
// where the window is never shown.
constexpr std::chrono::milliseconds kFirstPaintLimit{2000};

// When the loop last let the display serve input; none when a modal run begins, so that the
// first message of every run is followed by a turn and the window appears at once.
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

// Only a message posted while a loop waits (by a handler of display events) needs to wake it;
// one posted by a step is seen at once.
void WakeWaitingLoop() {
    if (!ModalLoopIsWaiting())
        return;
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

void InstallWakeFunction() {
    static const bool installed = [] {
        ThreadMessageQueue().SetWakeFunction(&WakeWaitingLoop);
        return true;
    }();
    (void)installed;
}

bool LoopGoesOn(HWND dialog, const ModalRun& run) {
    return IsWindow(dialog) && !run.Ended();
}

} // namespace

BOOL DispatchOnePostedMessage() {
    std::optional<MSG> msg = ThreadMessageQueue().Take();
    if (!msg)
        return FALSE;
    DispatchMessageGuarded(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    return TRUE;
}

void SetModalLoopHook(std::function<void(HWND)> hook) {
    g_hook = std::move(hook);
}

namespace {

LRESULT RunUntilEnded(HWND dialog) {
    ModalRun run(dialog);
    g_lastServed = {};
    bool showPending = !IsWindowVisible(dialog);
    // The first message may be long (the first stage of a scan on a large folder), and nothing
    // serves the display until it returns: a dialog shown as its run begins is painted first,
    // in the state its initialisation left.
    if (!showPending)
        RunGuarded([dialog] { PaintOnScreenNow(dialog, kFirstPaintLimit); });
    auto showIfPending = [&] {
        if (showPending && IsWindow(dialog)) {
            showPending = false;
            ShowWindow(dialog, SW_SHOWNORMAL);
        }
    };
    while (LoopGoesOn(dialog, run)) {
        if (g_hook) {
            RunGuarded(FlushWindowUpdates);
            g_hook(dialog);
            if (!LoopGoesOn(dialog, run))
                break;
        }
        if (DispatchOnePostedMessage()) {
            if (ShouldServeInput() && LoopGoesOn(dialog, run)) {
                showIfPending();
                RunGuarded(FlushWindowUpdates);
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            }
            continue;
        }
        showIfPending();
        RunGuarded(FlushWindowUpdates);
        // Each step of a scan queues the next, so with nothing queued the scan has ended.
        FindReleaseKeptDescriptor();
        // Tests drive the loop through the hook, so with a hook the loop never sleeps.
        if (g_hook) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            continue;
        }
        ModalWait waiting;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return IsWindow(dialog) ? run.Result() : -1;
}

} // namespace

LRESULT RunModalLoop(HWND dialog) {
    if (!IsWindow(dialog) || dialog->Kind() != WindowKind::Dialog)
        return -1;
    InstallWakeFunction();
    LRESULT result = RunUntilEnded(dialog);
    // The run has ended here, however it ended. When it was the outermost, no read-ahead
    // worker and no descriptor into the scanned folder outlives it.
    if (!InnermostModalDialog())
        FindStopReadAhead();
    return result;
}
