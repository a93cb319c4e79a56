// The window layer on the offscreen platform: dialogs built from the templates, stale handles,
// data exchange, resources, layout and the memory-exception handler.

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <new>

#include "fixture.h"
#include "platform/afx/ddx.h"
#include "platform/afx/dialog.h"
#include "platform/afx/resource_handle.h"
#include "platform/base/winstyle.h"
#include "platform/win/appname.h"
#include "platform/win/dialog_builder.h"
#include "platform/win/dispatch.h"
#include "platform/win/icon_object.h"
#include "platform/win/icons.h"
#include "platform/win/progress_bar_widget.h"
#include "platform/win/resource_data.h"
#include "platform/win/resstring.h"
#include "platform/win/window_object.h"
#include "ui_harness.h"

namespace {

// The About box's template with handlers for the layer's own checks.
class CProbeDialog : public CDialog {
public:
    // Borrowing an existing template gives the tests a real window with an IDOK button without a
    // resource of their own.
    CProbeDialog() : CDialog(IDD_ABOUT) {}
    std::function<void(CProbeDialog&)> m_onInit;
    int m_nProbes = 0;
    bool m_bThrow = false;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // The hook is optional, and calling an empty std::function would throw.
        if (m_onInit)
            m_onInit(*this);
        return TRUE;
    }

protected:
    LRESULT OnProbe(WPARAM, LPARAM) {
        // Counted before the throw, so a delivery that fails is counted too; the out-of-memory
        // test relies on that.
        ++m_nProbes;
        if (m_bThrow)
            throw std::bad_alloc();
        return 7;
    }
    DECLARE_MESSAGE_MAP()
};

// Messages from WM_USER up are free for a window's private use, so the probe does not collide with
// a system message.
constexpr UINT WM_PROBE = WM_USER + 100;

BEGIN_MESSAGE_MAP(CProbeDialog, CDialog)
ON_MESSAGE(WM_PROBE, OnProbe)
END_MESSAGE_MAP()

using WindowLayerTest = SummaryTest;

TEST_F(WindowLayerTest, StaleHandlesAreRefusedAndTheirMessagesDropped) {
    CProbeDialog dlg;
    HWND hSeen = nullptr;
    HWND hOther = nullptr;
    // The hook is called from inside the modal loop, so it is the place to act on a dialog while
    // DoModal has not yet returned.
    SetModalLoopHook([&](HWND hDlg) {
        hSeen = hDlg;
        EXPECT_TRUE(PostMessageA(hDlg, WM_PROBE, 0, 0));
        EXPECT_TRUE(PostMessageA(hDlg, WM_PROBE, 0, 0));
        // Ends the dialog in the same turn as the two posts, before either can be delivered. The 5
        // is what DoModal must return.
        EndDialog(hDlg, 5);
    });
    EXPECT_EQ(dlg.DoModal(), 5);
    // The hook refers to locals of this test, so it has to be taken away before they go out of
    // scope. The other tests that set one do the same.
    SetModalLoopHook(nullptr);
    EXPECT_EQ(dlg.m_nProbes, 0);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_TRUE(ThreadMessageQueue().IsEmpty()) << "the window's messages went with it";
    EXPECT_FALSE(IsWindow(hSeen));
    // hSeen still holds the old value, but its window is gone. From here on each call must notice
    // that and report failure in its own way: FALSE, 0 or a null handle.
    EXPECT_FALSE(PostMessageA(hSeen, WM_PROBE, 0, 0));
    EXPECT_FALSE(PostMessageA(nullptr, WM_PROBE, 0, 0));
    EXPECT_EQ(SendMessageA(hSeen, WM_PROBE, 0, 0), 0);
    EXPECT_FALSE(SetWindowTextA(hSeen, "x"));
    // Filled beforehand, so the empty string found afterwards proves that the failed call did
    // write to the buffer.
    char text[8] = "junk";
    EXPECT_EQ(GetWindowTextA(hSeen, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(GetDlgItem(hSeen, IDOK), nullptr);
    (void)hOther;
}

TEST_F(WindowLayerTest, PostedMessagesAreDeliveredInOrderThroughTheMap) {
    CProbeDialog dlg;
    int nTurn = 0;
    std::vector<int> probes;
    SetModalLoopHook([&](HWND hDlg) {
        // Logs the count at the start of each turn, which makes visible how many messages were
        // delivered between two turns.
        probes.push_back(dlg.m_nProbes);
        // All four messages are queued in the first turn and the later turns add none, so what
        // follows shows the order of the queue alone.
        if (nTurn++ == 0) {
            PostMessageA(hDlg, WM_PROBE, 0, 0);
            PostMessageA(hDlg, WM_PROBE, 0, 0);
            // The cancel command travels through the same queue, so the two probes ahead of it
            // still arrive and the one after it is dropped with the window.
            PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
            PostMessageA(hDlg, WM_PROBE, 0, 0);
        }
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    SetModalLoopHook(nullptr);
    // One message per turn; the loop ends with the command, before the last probe.
    EXPECT_EQ(probes, (std::vector<int>{0, 1, 2}));
    // The count logged last was also 2, so nothing was delivered after the command.
    EXPECT_EQ(dlg.m_nProbes, 2);
}

TEST_F(WindowLayerTest, OutOfMemoryInAMessageIsShownAndTheLoopGoesOn) {
    CProbeDialog dlg;
    // Makes each probe throw from inside its handler, in the middle of the dispatch.
    dlg.m_bThrow = true;
    int nTurn = 0;
    SetModalLoopHook([&](HWND hDlg) {
        if (nTurn == 0)
            PostMessageA(hDlg, WM_PROBE, 0, 0);
        // A second probe after the first failure shows that the loop survived and that the handler
        // can do its work more than once.
        if (nTurn == 1)
            PostMessageA(hDlg, WM_PROBE, 0, 0);
        // Closes by a key, so the dialog ends the ordinary way and the result is IDCANCEL rather
        // than an error.
        if (nTurn == 2)
            CloseBy(hDlg, Closer::Esc);
        ++nTurn;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    SetModalLoopHook(nullptr);
    EXPECT_EQ(dlg.m_nProbes, 2);
    ASSERT_EQ(m_boxes.size(), 2u);
    // The two boxes must be alike. The type is masked because it also carries the bits for the
    // buttons.
    for (const MessageBoxRecord& box : m_boxes) {
        EXPECT_EQ(box.text, "Out of memory.");
        EXPECT_EQ(box.caption, "test_window_layer");
        EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONEXCLAMATION);
    }
    EXPECT_EQ(std::string(AfxGetAppName()), "test_window_layer");
}

TEST_F(WindowLayerTest, MissingTemplateRunsNothing) {
    CDialog dlg(4242);
    // -1 tells a dialog that could not be created from one that was closed, whose result is the
    // value given to EndDialog.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// Copies a member into the About box's notice line and back.
class CExchangeDialog : public CProbeDialog {
public:
    CString m_strLine;
    // The limit used unless a test sets its own before the exchange.
    int m_nLimit = 17;
    int m_nExchanges = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        ++m_nExchanges;
        // The exchange comes before the check, because DDV_MaxChars looks at the member: when
        // reading from the control, DDX_Text must have filled it first.
        DDX_Text(pDX, IDOK, m_strLine);
        DDV_MaxChars(pDX, m_strLine, m_nLimit);
    }
};

TEST_F(WindowLayerTest, CopyingToAControlTouchesItOnlyWhenItsTextDiffers) {
    CExchangeDialog dlg;
    // The same text the template gives the button, so the first copy has nothing to change.
    dlg.m_strLine = "OK";
    std::vector<int> changes;
    SetModalLoopHook([&](HWND hDlg) {
        HWND hOk = GetDlgItem(hDlg, IDOK);
        // Changes made while the dialog was being built are already in the counter, so only the
        // difference from here on is looked at.
        int nBefore = hOk->TextChangeCount();
        dlg.UpdateData(FALSE); // same text as the template's
        changes.push_back(hOk->TextChangeCount() - nBefore);
        dlg.m_strLine = "Fine";
        dlg.UpdateData(FALSE);
        // Each entry counts from the same starting point, so they add up: 0 after the equal text,
        // 1 after "Fine", and still 1 when "Fine" is copied again.
        changes.push_back(hOk->TextChangeCount() - nBefore);
        dlg.UpdateData(FALSE);
        changes.push_back(hOk->TextChangeCount() - nBefore);
        // The widget shows the new text once the loop lets the display paint.
        FlushWindowUpdates();
        EXPECT_EQ(static_cast<QPushButton*>(hOk->Widget())->text(), "Fine");
        // Copying back reads the control's exact bytes.
        SetWindowTextA(hOk, "a\tb\xFF");
        // A tab is displayed as a space and the byte FF is not valid UTF-8, so reading the text
        // back from the widget would lose both. The value has to come from the window's own stored
        // bytes.
        EXPECT_TRUE(dlg.UpdateData(TRUE));
        EXPECT_EQ(dlg.m_strLine, "a\tb\xFF");
        EndDialog(hDlg, IDOK);
    });
    dlg.DoModal();
    SetModalLoopHook(nullptr);
    EXPECT_EQ(changes, (std::vector<int>{0, 1, 1}));
}

TEST_F(WindowLayerTest, MaxCharsCountsCharactersNotBytes) {
    struct Case {
        UINT codePage;
        const char* text;
        int limit;
        bool ok;
    };
    // The accented text is 34 bytes long but 17 characters, so counting bytes would refuse it.
    // Under code page 932 the six bytes are three characters: a limit of 3 passes and a limit of 2
    // fails.
    const Case cases[] = {
        {CP_UTF8, "12345678901234567", 17, true},
        {CP_UTF8, "123456789012345678", 17, false},
        // Seventeen two-byte characters are seventeen characters.
        {CP_UTF8,
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         17, true},
        {932, "\x95\x5C\x95\x5C\x95\x5C", 3, true},
        {932, "\x95\x5C\x95\x5C\x95\x5C", 2, false},
    };
    for (const Case& c : cases) {
        // Lasts until the end of the iteration, so the dialog is built, read and checked under one
        // code page.
        CodePageScope codePage(c.codePage);
        CExchangeDialog dlg;
        dlg.m_nLimit = c.limit;
        // Boxes recorded for the previous case would otherwise be counted with this one.
        m_boxes.clear();
        BOOL bOk = FALSE;
        SetModalLoopHook([&](HWND hDlg) {
            SetWindowTextA(GetDlgItem(hDlg, IDOK), c.text);
            bOk = dlg.UpdateData(TRUE);
            // A refused text does not close the dialog, so the hook ends it in either case.
            EndDialog(hDlg, IDOK);
        });
        dlg.DoModal();
        SetModalLoopHook(nullptr);
        EXPECT_EQ(bOk != FALSE, c.ok) << c.text;
        if (c.ok) {
            EXPECT_TRUE(m_boxes.empty());
        } else {
            // Fatal, since the next check reads the first box.
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_EQ(m_boxes[0].text,
                      "Please enter no more than " + std::to_string(c.limit) + " characters.");
        }
    }
}

TEST_F(WindowLayerTest, ResourcesLoad) {
    char text[64] = "junk";
    // The result counts characters without the terminator: "&About " is 7, "Cobbleby" 8 and the
    // dots 3, together 18.
    EXPECT_EQ(LoadStringA(AfxGetResourceHandle(), IDS_ABOUT_ENTRY, text, sizeof text), 18);
    EXPECT_STREQ(text, "&About Cobbleby...");
    // An unknown number gives 0 and empties the buffer, so the text of the previous call cannot be
    // mistaken for a result.
    EXPECT_EQ(LoadStringA(AfxGetResourceHandle(), 999, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    char small[5];
    // With five bytes, four characters fit before the terminator, and the result is the number
    // copied, not the full length.
    EXPECT_EQ(LoadStringA(AfxGetResourceHandle(), IDS_ABOUT_ENTRY, small, sizeof small), 4);
    EXPECT_STREQ(small, "&Abo");

    HICON hIcon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_APP));
    ASSERT_NE(hIcon, nullptr);
    // Loading the same icon again must give the same handle and not a second object.
    EXPECT_EQ(LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_APP)), hIcon);
    EXPECT_EQ(LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(129)), nullptr);
    // This icon is found by its number; its identifier written as a text finds nothing.
    EXPECT_EQ(LoadIconA(AfxGetResourceHandle(), "IDI_APP"), nullptr);
    EXPECT_EQ(hIcon->Large().size(),
              QSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
    EXPECT_EQ(hIcon->Small().size(), QSize(16, 16));
    // The large image is a disc: opaque in the middle, clear in the corners.
    EXPECT_EQ(qAlpha(hIcon->Large().pixel(16, 16)), 255);
    EXPECT_EQ(qAlpha(hIcon->Large().pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(hIcon->Small().pixel(8, 8)), 255);
}

// Every text of a template control, except the folder name, fits its control; so do figures
// of ordinary size.
TEST_F(WindowLayerTest, NoTextOfTheTemplatesIsClipped) {
    struct Fit {
        int nId;
        const char* text;
    };
    // Stand for the widest figures the layout promises to show whole. The totals carry a trailing
    // space, which takes up width as well.
    const Fit figures[] = {
        {IDC_TOP_FILES, "999999"},    {IDC_SUB_FILES, "999999"},   {IDC_TOP_SIZE, "9999999"},
        {IDC_SUB_SIZE, "9999999"},    {IDC_SUBFOLDER_COUNT, "99"}, {IDC_TOTAL_FILES, "999999 "},
        {IDC_TOTAL_SIZE, "9999999 "},
    };
    Run("nowhere", [&](HWND hDlg, int) {
        for (const Fit& f : figures)
            SetWindowTextA(GetDlgItem(hDlg, f.nId), f.text);
        // The labels show the new figures once the window's updates are flushed.
        FlushWindowUpdates();
        for (const auto& pChild : hDlg->Children()) {
            auto* pLabel = qobject_cast<QLabel*>(pChild->Widget());
            // Children that are not labels give a null pointer from the cast. The folder name is
            // left out because its length has no bound.
            if (!pLabel || pChild->Id() == IDC_FOLDER_NAME || pLabel->text().isEmpty())
                continue;
            // Compared with the contents rectangle, not the label's full size, because a frame or
            // margin takes room away from the text.
            int nNeeded = pLabel->fontMetrics().horizontalAdvance(pLabel->text());
            EXPECT_LE(nNeeded, pLabel->contentsRect().width()) << pChild->Text();
            EXPECT_LE(pLabel->fontMetrics().height(), pLabel->contentsRect().height())
                << pChild->Text();
        }
        return true;
    });
    // Serves the About box that the second run opens, and must be in place before that run since
    // the box is handled while it is open. The first run above opens no box.
    m_nestedHook = [](HWND hBox) {
        for (const auto& pChild : hBox->Children()) {
            auto* pLabel = qobject_cast<QLabel*>(pChild->Widget());
            // A hidden label cannot be seen cut off, so its size is of no interest.
            if (pLabel && !pLabel->text().isEmpty() && !pLabel->isHidden()) {
                EXPECT_LE(pLabel->fontMetrics().horizontalAdvance(pLabel->text()),
                          pLabel->contentsRect().width())
                    << pChild->Text();
            }
        }
        // Closing the box is up to the hook, and the summary below it goes on once the box is
        // gone.
        CloseBy(hBox, Closer::Esc);
    };
    Run("nowhere", [&](HWND hDlg, int nTurn) {
        // Opens the box in the first turn only; later turns would otherwise open it again.
        if (nTurn == 0)
            OpenAboutForTest(hDlg);
        return true;
    });
}

TEST_F(WindowLayerTest, SummaryIsAnAppWindowCentredOnTheScreenAndTheAboutBoxItsDialog) {
    // Neither type starts as one of the expected values, so a hook that was never called fails the
    // checks. Everything is noted while the windows exist and compared after they are gone, which
    // is why the widget pointers may be compared below but not followed.
    Qt::WindowType summaryType = Qt::Widget;
    Qt::WindowType boxType = Qt::Widget;
    QWidget* pBoxParent = nullptr;
    QWidget* pSummary = nullptr;
    QRect summary;
    bool bBoxFocusOnOk = false;
    bool bDefault = false;
    m_nestedHook = [&](HWND hBox) {
        boxType = WidgetOf(hBox)->windowType();
        pBoxParent = WidgetOf(hBox)->parentWidget();
        bBoxFocusOnOk = WidgetOf(hBox)->focusWidget() == WidgetOf(GetDlgItem(hBox, IDOK));
        // Alt+F4 is what closes the box here, while the other tests use Esc.
        PressKey(WidgetOf(hBox), Qt::Key_F4, Qt::AltModifier);
    };
    Run("nowhere", [&](HWND hDlg, int nTurn) {
        pSummary = WidgetOf(hDlg);
        summaryType = pSummary->windowType();
        summary = pSummary->geometry();
        bDefault = static_cast<QPushButton*>(WidgetOf(GetDlgItem(hDlg, IDOK)))->isDefault();
        if (nTurn == 0)
            OpenAboutForTest(hDlg);
        return true;
    });
    EXPECT_EQ(summaryType, Qt::Window);
    EXPECT_EQ(boxType, Qt::Dialog);
    EXPECT_EQ(pBoxParent, pSummary);
    EXPECT_TRUE(bBoxFocusOnOk);
    EXPECT_TRUE(bDefault);
    QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Two pixels of play allow for rounding when sizes and centres are halved to whole pixels.
    EXPECT_LE(std::abs(summary.center().x() - available.center().x()), 2);
    EXPECT_LE(std::abs(summary.center().y() - available.center().y()), 2);
}

TEST_F(WindowLayerTest, ProgressBarNeverShowsTheBusyAnimation) {
    // A range and position sent as messages, and the three values the Qt widget must then have.
    // Those differ from the messages' values when the range is empty or reversed.
    struct Case {
        LPARAM range;
        WPARAM pos;
        int barMin, barMax, barValue;
    };
    const Case cases[] = {
        {MAKELPARAM(0, 3), 1, 0, 3, 1},
        {MAKELPARAM(0, 1), 1, 0, 1, 1},
        {MAKELPARAM(0, 0), 1, 0, 1, 0}, // empty: drawn as an empty bar
        {MAKELPARAM(5, 2), 3, 0, 1, 0}, // reversed: the same
    };
    Run("nowhere", [&](HWND hDlg, int) {
        HWND hBar = GetDlgItem(hDlg, IDC_PROGRESS);
        auto* pBar = static_cast<QProgressBar*>(WidgetOf(hBar));
        EXPECT_FALSE(pBar->isTextVisible());
        for (const Case& c : cases) {
            SendMessageA(hBar, PBM_SETRANGE, 0, c.range);
            SendMessageA(hBar, PBM_SETPOS, c.pos, 0);
            // The widget takes over the state when the updates are flushed, so reading it before
            // this call could show the previous case.
            FlushWindowUpdates();
            // QProgressBar shows its busy animation when minimum and maximum are both 0, so an
            // empty range has to be passed on as 0 to 1 with the value 0.
            EXPECT_LT(pBar->minimum(), pBar->maximum());
            EXPECT_EQ(pBar->minimum(), c.barMin);
            EXPECT_EQ(pBar->maximum(), c.barMax);
            EXPECT_EQ(pBar->value(), c.barValue);
        }
        return true;
    });
}

// The largest difference of any colour channel between two pictures of one size.
int MaxChannelDifference(const QImage& a, const QImage& b) {
    // Both pictures are brought to one pixel format first, so the channels compared mean the same
    // in each.
    QImage x = a.convertToFormat(QImage::Format_ARGB32);
    QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    // The bounds come from the first picture alone, so the caller has to make sure that the sizes
    // agree, as the test below does before it calls.
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            QRgb p = x.pixel(col, row);
            QRgb q = y.pixel(col, row);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return worst;
}

// The bar that keeps its groove as a picture looks like the plain one at every size, value and
// state, and after each change of them.
TEST(ProgressBarWidget, LooksLikeThePlainBar) {
    struct Case {
        int width, height, maximum, value;
        bool enabled;
    };
    // The order matters, since the same two bars go through all cases. The second and third steps
    // change the value alone, later ones the size, the enabled state or both, so a stored groove
    // that was not renewed would show as a difference. The last case leaves the bar one step short
    // of full.
    const Case cases[] = {
        {300, 24, 10, 0, true},     {300, 24, 10, 3, true},  {300, 24, 10, 10, true},
        {120, 14, 7, 5, true},      {300, 24, 10, 3, false}, {41, 30, 3, 1, true},
        {300, 24, 1000, 999, true},
    };
    QWidget host;
    // Both bars are children of one host, so they get the same style, palette and font and can
    // differ only in how they paint.
    QProgressBar plain(&host);
    ProgressBarWidget cached(&host);
    QProgressBar* bars[] = {&plain, &cached};
    for (QProgressBar* bar : bars)
        bar->setTextVisible(false);
    host.show();
    for (const Case& c : cases) {
        for (QProgressBar* bar : bars) {
            bar->resize(c.width, c.height);
            bar->setRange(0, c.maximum);
            bar->setValue(c.value);
            bar->setEnabled(c.enabled);
        }
        QImage want = plain.grab().toImage();
        QImage got = cached.grab().toImage();
        // Fatal, because the comparison reads both pictures with the same coordinates.
        ASSERT_EQ(got.size(), want.size());
        // One level of 255 per channel is allowed, as blending a stored picture can round
        // differently from painting directly.
        EXPECT_LE(MaxChannelDifference(got, want), 1)
            << c.width << "x" << c.height << " " << c.value << "/" << c.maximum
            << (c.enabled ? "" : " disabled");
    }
}

// Stands in for the application object: the command target of last resort.
class CHelpTarget : public CCmdTarget {
public:
    std::vector<HWND> m_helpedIn;

protected:
    // Notes the window that is active when the command arrives, which tells the summary's F1 from
    // that of the box.
    void OnHelp() { m_helpedIn.push_back(GetActiveWindow()); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpTarget, CCmdTarget)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

TEST_F(WindowLayerTest, F1ReachesTheApplicationsHelpCommandFromEitherDialog) {
    CHelpTarget app;
    // Registers a local object, so the pointer has to be cleared again before the test returns.
    AfxSetAppCommandTarget(&app);
    HWND hSummary = nullptr;
    HWND hBox = nullptr;
    m_nestedHook = [&](HWND hDlg) {
        hBox = hDlg;
        PressKey(KeyTarget(hDlg), Qt::Key_F1);
        CloseBy(hDlg, Closer::Esc);
    };
    Run("nowhere", [&](HWND hDlg, int nTurn) {
        hSummary = hDlg;
        if (nTurn == 0) {
            // Pressed before the box is opened, so the summary is still the active window and its
            // entry comes first.
            PressKey(KeyTarget(hDlg), Qt::Key_F1);
            OpenAboutForTest(hDlg);
        }
        return nTurn == 1;
    });
    AfxSetAppCommandTarget(nullptr);
    // One entry for each key press and in that order. A command handled twice, or lost on its way
    // through the dialog's own map, would change the list.
    EXPECT_EQ(app.m_helpedIn, (std::vector<HWND>{hSummary, hBox}));
}

TEST_F(WindowLayerTest, AltAndAStaticTextsMnemonicMovesTheFocusToTheControlAfterIt) {
    // The texts cannot take the focus, so a mnemonic has to go on to the next item that can. After
    // "&Second" come two more texts before button 12. Items numbered -1 are not looked up by
    // number, so they may share it.
    const DialogItemTemplate items[] = {
        {-1, "Static", "&Name:", 0, 5, 5, 40, 8, WS_CHILD | WS_VISIBLE | SS_LEFT, 0},
        {10, "Button", "One", 0, 50, 5, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
        {-1, "Static", "&Second", 0, 5, 25, 40, 8, WS_CHILD | WS_VISIBLE | SS_LEFT, 0},
        {-1, "Static", "Tom && Jerry", 0, 5, 35, 60, 8, WS_CHILD | WS_VISIBLE | SS_LEFT, 0},
        {-1, "Static", "A&B", 0, 5, 45, 40, 8, WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0},
        {12, "Button", "Three", 0, 50, 25, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
    };
    const DialogTemplate tpl = {
        4243,        true,
        "Mnemonics", "MS Sans Serif",
        8,           0,
        0,           100,
        60,          WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT,
        0,           items};
    // The template is handed over directly, so the number needs no entry in the resources; it
    // merely matches the one in the template.
    CDialog dlg(4243);
    // The dialog object travels as the parameter to AfxDlgProc, which ties it to the new window.
    // There is no modal loop here, so the test drives the window itself.
    HWND hDlg = CreateDialogFromTemplate(tpl, nullptr, AfxDlgProc, reinterpret_cast<LPARAM>(&dlg));
    ASSERT_NE(hDlg, nullptr);
    QWidget* pDialog = WidgetOf(hDlg);
    // The checks of focus and keys need an active window, and activation may arrive only after the
    // window is created.
    ASSERT_TRUE(QTest::qWaitForWindowActive(pDialog));
    QWidget* pOne = WidgetOf(GetDlgItem(hDlg, 10));
    QWidget* pThree = WidgetOf(GetDlgItem(hDlg, 12));
    EXPECT_EQ(pDialog->focusWidget(), pOne);
    // The focus starts on the first button, so S is tried first: N would leave it where it is and
    // prove nothing.
    QTest::keyClick(pDialog->focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(pDialog->focusWidget(), pThree);
    QTest::keyClick(pDialog->focusWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(pDialog->focusWidget(), pOne);
    std::vector<QString> shown;
    for (const auto& pChild : hDlg->Children()) {
        if (auto* pLabel = qobject_cast<QLabel*>(pChild->Widget()))
            shown.push_back(pLabel->text());
    }
    // Qt draws the marked letters underlined; a text without a mnemonic shows "&&" as "&", and
    // SS_NOPREFIX shows '&' as it is.
    EXPECT_EQ(shown, (std::vector<QString>{"&Name:", "&Second", "Tom & Jerry", "A&B"}));
    // Without a modal loop nothing else ends the window, and it must go before the dialog object
    // it points to. Afterwards the object has to have let go of its handle.
    DestroyWindow(hDlg);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(WindowLayerTest, DisplayTextOfWindowText) {
    struct Case {
        const char* text;
        bool bPrefix;
        const char* shown;
    };
    // The flag says whether '&' marks a mnemonic: "&&" becomes "&" with it and stays as it is
    // without. A tab turns into a space, while CR and LF each become U+FFFD, the three bytes EF BF
    // BD. Tags come through as plain text.
    const Case cases[] = {
        {"&About Cobbleby...", true, "About Cobbleby..."},
        {"Tom && Jerry", true, "Tom & Jerry"},
        {"Tom && Jerry", false, "Tom && Jerry"},
        {"a\tb", false, "a b"},
        {"a\rb\n", false,
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD"},
        {"<b>x</b>", false, "<b>x</b>"},
    };
    // Fixes how the bytes are read, so the results do not depend on the code page in force before.
    CodePageScope codePage(CP_UTF8);
    for (const Case& c : cases)
        EXPECT_EQ(DisplayText(c.text, c.bPrefix), QString::fromUtf8(c.shown)) << c.text;
}

} // namespace
