#pragma once

// The window objects behind HWND handles, each backed by a Qt widget. This header is the Qt
// side of the layer; the program never includes it (tests and tools may).
//
// A dialog window owns its widget and its controls; a control's widget is a child of the
// dialog's widget. Destroying a window destroys its controls first, drops the messages still
// queued for all of them, and tells the object attached to it (window_procedure.h). The
// registry of live windows is what makes a stale handle harmless.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/winhandles.h"

class WindowProcedure;

enum class WindowKind { Dialog, Static, Icon, Button, GroupBox, Progress };

class WindowObject {
public:
    WindowObject(WindowKind kind, int id, DWORD style, DWORD exStyle, WindowObject* parent);
    virtual ~WindowObject();
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

    // Whether window names a live window.
    static bool IsLive(const WindowObject* window);

    // Delivers a message: to the attached object if there is one, else to the default
    // processing.
    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default processing for this kind of window.
    virtual LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);

    WindowKind Kind() const { return m_kind; }
    int Id() const { return m_id; }
    DWORD Style() const { return m_style; }
    DWORD ExStyle() const { return m_exStyle; }
    WindowObject* Parent() const { return m_parent; }

    // The exact bytes of the window's text.
    const std::string& Text() const { return m_text; }
    // Records the new text at once; the widget shows it at the next FlushWindowUpdates.
    void SetText(std::string_view text);
    // How many times the text has been set to something new; tests use it to see which
    // controls a copy touched.
    int TextChangeCount() const { return m_textChanges; }

    QWidget* Widget() const { return m_widget; }

    // Whether the window takes input. A dialog keeps its look while disabled (its controls do
    // not turn grey, as they do when Qt disables a window); a control is disabled in Qt.
    bool IsEnabled() const;
    void SetEnabled(bool enabled);

    WindowProcedure* Procedure() const { return m_procedure; }
    void SetProcedure(WindowProcedure* procedure) { m_procedure = procedure; }

    // Controls, in template order (the tab order).
    const std::vector<std::unique_ptr<WindowObject>>& Children() const { return m_children; }
    WindowObject* AddChild(std::unique_ptr<WindowObject> child);
    WindowObject* FindChild(int id) const;
    // Removes a control and destroys it.
    void DestroyChild(WindowObject* child);

    // Brings the widget up to the window's state (its text, or a control's own state) now.
    virtual void SyncWidget() { ApplyText(); }

protected:
    void SetWidget(QWidget* widget) { m_widget = widget; }
    // Shows the new text on the widget.
    virtual void ApplyText() {}
    // Marks the widget for the next FlushWindowUpdates. Running out of memory throws
    // std::bad_alloc with the widget left unmarked.
    void RequestSync();
    // Destroys the controls, then the widget; a derived window whose widget calls back into it
    // does this in its own destructor.
    void DestroyChildren();
    void DeleteWidget() { delete m_widget.data(); }

private:
    friend void FlushWindowUpdates();

    WindowKind m_kind;
    int m_id;
    DWORD m_style;
    DWORD m_exStyle;
    WindowObject* m_parent;
    std::string m_text;
    int m_textChanges = 0;
    bool m_dialogDisabled = false;
    bool m_syncPending = false;
    QPointer<QWidget> m_widget;
    WindowProcedure* m_procedure = nullptr;
    std::vector<std::unique_ptr<WindowObject>> m_children;
};

// Brings every widget whose window changed up to date. The modal loop calls it whenever it lets
// the display serve input and painting, and before anything else shows the windows (a test's
// hook, a message box, a menu), so a step of the scan records its figures without waiting for
// the toolkit, however many steps come between two paints. When memory runs out for a widget,
// that widget keeps its old state until its window changes again, every other one is brought
// up to date, and then std::bad_alloc is thrown.
void FlushWindowUpdates();

// Top-level windows (dialogs) are owned here until DestroyWindow.
WindowObject* AdoptTopLevelWindow(std::unique_ptr<WindowObject> window);
void DestroyTopLevelWindow(WindowObject* window);

// The text to show for window text: converted from the code page, control characters shown
// as U+FFFD so a one-line control stays one line, and, when prefix, '&' taken as the mnemonic
// mark ("&&" shows one '&').
QString DisplayText(std::string_view text, bool prefix);
