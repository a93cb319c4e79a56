#include "platform/win/window_procedure.h"

#include <new>

#include "platform/base/winmsg.h"
#include "platform/win/msgbox.h"
#include "platform/win/user_exception.h"
#include "platform/win/win32/default_procedure.h"
#include "platform/win/win32/held_posts.h"
#include "platform/win/win32/unseen.h"

// The framework attaches to a window by becoming its procedure; the object and the procedure
// it replaced are kept as the window's properties, so nothing outlives the window.

namespace {

constexpr char kProcedureProperty[] = "Cobbleby.Procedure";
constexpr char kSuperProperty[] = "Cobbleby.Super";

WindowProcedure* AttachedTo(HWND hWnd) {
    return static_cast<WindowProcedure*>(GetPropA(hWnd, kProcedureProperty));
}

WNDPROC SuperOf(HWND hWnd) {
    return reinterpret_cast<WNDPROC>(GetPropA(hWnd, kSuperProperty));
}

// Gives the window back its own procedure and forgets the object.
void Detach(HWND hWnd) {
    if (WNDPROC super = SuperOf(hWnd))
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
    RemovePropA(hWnd, kProcedureProperty);
    RemovePropA(hWnd, kSuperProperty);
}

// Every message the framework handles is handled here, inside the catch that keeps the program
// going when memory runs out: the message is abandoned where it failed and "Out of memory." is
// shown. A failed data-exchange check has been shown already and simply ends the message.
// Nothing may pass out of here into the system's frames.
LRESULT Guarded(WindowProcedure* procedure, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return procedure->WindowProc(message, wParam, lParam);
    } catch (const std::bad_alloc&) {
        try {
            AfxMessageBox("Out of memory.", MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
        } catch (const std::bad_alloc&) {
            // Not even the box could be shown; the message stays abandoned all the same.
        }
    } catch (const CUserException&) {
    }
    return 0;
}

LRESULT CALLBACK FrameworkWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowProcedure* procedure = AttachedTo(hWnd);
    WNDPROC super = SuperOf(hWnd);
    if (procedure == nullptr || super == nullptr)
        return super ? CallWindowProcA(super, hWnd, message, wParam, lParam)
                     : DefWindowProcA(hWnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        Detach(hWnd);
        procedure->WindowDestroyed();
        return CallWindowProcA(super, hWnd, message, wParam, lParam);
    }
    // F1 reaches the window as a request for help; the framework takes it as its Help command.
    if (message == WM_HELP) {
        Guarded(procedure, WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0);
        return TRUE;
    }
    // While the system's menu loop runs, the scan's next step waits for it (held_posts.h).
    if (message == WM_ENTERMENULOOP)
        BeginMenuLoopHold();
    else if (message == WM_EXITMENULOOP)
        EndMenuLoopHold();
    // A dialog of a program that runs unseen is never shown, whoever asks.
    if (message == WM_WINDOWPOSCHANGING && RunsUnseen() && lParam != 0)
        reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
    return Guarded(procedure, message, wParam, lParam);
}

} // namespace

BOOL AttachWindowProcedure(HWND window, WindowProcedure* procedure) {
    if (procedure == nullptr || !IsWindow(window) || AttachedTo(window) != nullptr)
        return FALSE;
    auto super = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    if (super == nullptr || !SetPropA(window, kProcedureProperty, procedure) ||
        !SetPropA(window, kSuperProperty, reinterpret_cast<HANDLE>(super))) {
        Detach(window);
        return FALSE;
    }
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameworkWindowProc));
    return TRUE;
}

void DetachWindowProcedure(HWND window, const WindowProcedure* procedure) {
    if (window != nullptr && IsWindow(window) && AttachedTo(window) == procedure)
        Detach(window);
}

WindowProcedure* WindowProcedureOf(HWND window) {
    return window != nullptr && IsWindow(window) ? AttachedTo(window) : nullptr;
}

LRESULT CobblebyDefWindowProcA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (WNDPROC super = SuperOf(hWnd))
        return CallWindowProcA(super, hWnd, message, wParam, lParam);
    return DefWindowProcA(hWnd, message, wParam, lParam);
}
