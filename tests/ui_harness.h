// Driving the real summary dialog on the offscreen platform: its modal loop is stepped
// through the loop hook, and what the window shows is read back after every message.

#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/win/dialog_window.h"
#include "platform/win/fault_injection.h"
#include "platform/win/modal_loop.h"
#include "platform/win/msgbox.h"
#include "platform/win/msgqueue.h"
#include "platform/win/progress_control.h"
#include "platform/win/window_api.h"
#include "res/resource.h"
#include "scan_harness.h"
#include "ui/summary_dialog.h"

// What the summary window shows at one moment.
struct Shown {
    std::string caption;
    std::string name;
    std::string topFiles, topSize, subCount, subFiles, subSize, totalFiles, totalSize;
    int lower = 0, upper = 0, pos = 0;
    bool barVisible = false;

    bool operator==(const Shown&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "{caption '" << s.caption << "' name '" << s.name << "' top '" << s.topFiles
              << "' '" << s.topSize << "' count '" << s.subCount << "' sub '" << s.subFiles << "' '"
              << s.subSize << "' total '" << s.totalFiles << "' '" << s.totalSize << "' bar "
              << s.pos << " of " << s.lower << ".." << s.upper
              << (s.barVisible ? " shown" : " hidden") << "}";
}

inline std::string TextOf(HWND hWnd) {
    int n = GetWindowTextLengthA(hWnd);
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    GetWindowTextA(hWnd, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

inline std::string ItemText(HWND hDlg, int nId) {
    return TextOf(GetDlgItem(hDlg, nId));
}

inline Shown ShownBy(HWND hDlg) {
    Shown s;
    s.caption = TextOf(hDlg);
    s.name = ItemText(hDlg, IDC_FOLDER_NAME);
    s.topFiles = ItemText(hDlg, IDC_TOP_FILES);
    s.topSize = ItemText(hDlg, IDC_TOP_SIZE);
    s.subCount = ItemText(hDlg, IDC_SUBFOLDER_COUNT);
    s.subFiles = ItemText(hDlg, IDC_SUB_FILES);
    s.subSize = ItemText(hDlg, IDC_SUB_SIZE);
    s.totalFiles = ItemText(hDlg, IDC_TOTAL_FILES);
    s.totalSize = ItemText(hDlg, IDC_TOTAL_SIZE);
    auto* pBar = static_cast<ProgressControl*>(GetDlgItem(hDlg, IDC_PROGRESS));
    s.lower = pBar->State().Minimum();
    s.upper = pBar->State().Maximum();
    s.pos = pBar->State().Position();
    s.barVisible = !pBar->Widget()->isHidden();
    return s;
}

inline QWidget* WidgetOf(HWND hWnd) {
    return hWnd ? hWnd->Widget() : nullptr;
}

inline void PressKey(QWidget* pWidget, int nKey, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, nKey, mods);
    QApplication::sendEvent(pWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, mods);
    QApplication::sendEvent(pWidget, &release);
}

// The widget a key press goes to: the dialog's focus widget, or the dialog itself.
inline QWidget* KeyTarget(HWND hDlg) {
    QWidget* pDialog = WidgetOf(hDlg);
    QWidget* pFocus = pDialog->focusWidget();
    return pFocus ? pFocus : pDialog;
}

// Chooses the item whose text begins with prefix in the popup menu that opens next.
inline void ChooseInNextPopup(const QString& prefix) {
    QTimer::singleShot(0, [prefix] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(pMenu, nullptr);
        for (QAction* pAction : pMenu->actions()) {
            if (pAction->text().startsWith(prefix)) {
                pMenu->setActiveAction(pAction);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(pMenu, &press);
                return;
            }
        }
        pMenu->close();
        ADD_FAILURE() << "no item " << prefix.toStdString();
    });
}

// Clicks the summary window's About... button.
inline void OpenAboutForTest(HWND hDlg) {
    static_cast<QAbstractButton*>(WidgetOf(GetDlgItem(hDlg, IDC_ABOUT)))->click();
}

// How a test closes a dialog.
enum class Closer { Enter, Esc, CloseBox, SystemMenuClose, OkButton };

inline const char* CloserName(Closer c) {
    switch (c) {
    case Closer::Enter:
        return "Enter";
    case Closer::Esc:
        return "Esc";
    case Closer::CloseBox:
        return "CloseBox";
    case Closer::SystemMenuClose:
        return "SystemMenuClose";
    case Closer::OkButton:
        return "OkButton";
    }
    return "?";
}

inline void CloseBy(HWND hDlg, Closer closer) {
    switch (closer) {
    case Closer::Enter:
        PressKey(KeyTarget(hDlg), Qt::Key_Return);
        break;
    case Closer::Esc:
        PressKey(KeyTarget(hDlg), Qt::Key_Escape);
        break;
    case Closer::CloseBox:
        WidgetOf(hDlg)->close();
        break;
    case Closer::SystemMenuClose:
        ChooseInNextPopup(QStringLiteral("&Close"));
        PressKey(WidgetOf(hDlg), Qt::Key_F10, Qt::ShiftModifier);
        break;
    case Closer::OkButton:
        static_cast<QAbstractButton*>(WidgetOf(GetDlgItem(hDlg, IDOK)))->click();
        break;
    }
}

// Where memory runs out at a window step: changing a window's text (showing figures), or
// bringing the widgets up to date after the step.
enum class WindowFault { Text, WidgetSync };

// Arms window faults on demand and disarms both when it goes, however the test ends.
class WindowFaults {
public:
    WindowFaults() = default;
    WindowFaults(const WindowFaults&) = delete;
    WindowFaults& operator=(const WindowFaults&) = delete;
    ~WindowFaults() { Disarm(); }
    void Disarm() {
        FailWindowTextUpdates(0);
        FailWidgetSyncs(0);
    }
    // The next such change fails.
    void FailNext(WindowFault fault) {
        if (fault == WindowFault::Text)
            FailWindowTextUpdates(1);
        else
            FailWidgetSyncs(1);
    }
};

// Puts the tallies and the queue back to how a fresh process has them, and removes the hooks.
// A message the test leaves queued fails it (cleanup.h).
class SummaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTallies();
        ThreadMessageQueue().Clear();
        SetMessageBoxHook([this](const MessageBoxRecord& r) {
            m_boxes.push_back(r);
            return 1;
        });
    }
    void TearDown() override {
        SetModalLoopHook(nullptr);
        SetMessageBoxHook(nullptr);
        ResetTallies();
    }

    // Runs the summary dialog on path. step is called at every turn of the summary's own
    // loop with the number of messages delivered so far; it returns true to close the dialog
    // (by closer). The dialog is also closed, by Esc, once nothing is left to deliver.
    LRESULT Run(const std::string& path, std::function<bool(HWND, int)> step,
                Closer closer = Closer::Esc) {
        CSummaryDialog dlg;
        return Run(dlg, path, std::move(step), closer);
    }

    // The same, with a dialog of the caller's: the summary dialog or one derived from it.
    LRESULT Run(CSummaryDialog& dlg, const std::string& path, std::function<bool(HWND, int)> step,
                Closer closer = Closer::Esc) {
        dlg.m_strPath = CString(std::string_view(path));
        int nTurn = 0;
        SetModalLoopHook([&](HWND hDlg) {
            if (hDlg != dlg.m_hWnd) {
                if (m_nestedHook)
                    m_nestedHook(hDlg);
                return;
            }
            // A test whose closing input went astray ends here rather than hanging.
            if (nTurn > 200000) {
                ADD_FAILURE() << "the dialog did not close";
                EndDialog(hDlg, -2);
                return;
            }
            bool bClose = step(hDlg, nTurn++);
            if (bClose)
                CloseBy(hDlg, closer);
            else if (m_bAutoClose && ThreadMessageQueue().IsEmpty())
                CloseBy(hDlg, Closer::Esc);
        });
        LRESULT nResult = dlg.DoModal();
        SetModalLoopHook(nullptr);
        return nResult;
    }

    // Every state the window showed: after initialisation, then after each message.
    std::vector<Shown> RunToDone(const std::string& path) {
        std::vector<Shown> seen;
        Run(path, [&](HWND hDlg, int) {
            seen.push_back(ShownBy(hDlg));
            return false;
        });
        return seen;
    }

    std::vector<MessageBoxRecord> m_boxes;
    std::function<void(HWND)> m_nestedHook;
    // Whether Run closes the dialog by Esc once nothing is left to deliver.
    bool m_bAutoClose = true;
};
