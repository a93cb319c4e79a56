// The probes of the window system: windows a test left open and messages it left queued.

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "cleanup.h"
#include "platform/win/msgqueue.h"

namespace {

// Every window is a widget, and a dialog's is a top-level one; its controls go with it. A
// widget deleted later counts as gone, as it is once the loop runs again.
class WindowProbe : public LeftoverProbe {
public:
    void Start() override {
        m_atStart.clear();
        if (!qApp)
            return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            m_atStart.emplace_back(pWidget);
    }
    std::string Leftover() override {
        if (!qApp)
            return {};
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::string left;
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            bool bOld = false;
            for (const QPointer<QWidget>& pOld : m_atStart)
                bOld = bOld || pOld == pWidget;
            if (bOld)
                continue;
            left += left.empty() ? "the window(s) " : ", ";
            left += "'" + pWidget->windowTitle().toStdString() + "' (" +
                    pWidget->metaObject()->className() + ")";
        }
        return left;
    }

private:
    std::vector<QPointer<QWidget>> m_atStart;
};

// The queue is emptied after a report, so that the next test starts as a fresh process does.
class QueueProbe : public LeftoverProbe {
public:
    std::string Leftover() override {
        std::size_t nLeft = ThreadMessageQueue().Count();
        if (nLeft == 0)
            return {};
        ThreadMessageQueue().Clear();
        return std::to_string(nLeft) + " queued message(s)";
    }
};

const bool g_bRegistered = (AddLeftoverProbe(std::make_unique<WindowProbe>()),
                            AddLeftoverProbe(std::make_unique<QueueProbe>()), true);

} // namespace
