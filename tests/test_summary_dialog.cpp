// The summary window on real folder trees: its staged scan step by step, its initialisation,
// how it shows names, how it closes, its system menu and About box, and memory running out.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

#include "fixture.h"
#include "platform/base/winmsg.h"
#include "platform/win/appname.h"
#include "platform/win/fault_injection.h"
#include "platform/win/icon_object.h"
#include "platform/win/menu.h"
#include "platform/win/menu_object.h"
#include "scan/walker.h"
#include "ui_harness.h"

namespace {

// Runs the summary dialog on folder trees built for each test and compares what its controls show
// between one message and the next. Run calls a function on every turn of the dialog's message
// loop, numbered from 0 while the first scan command is still waiting; returning true closes the
// window with the chosen closer, and Run returns the dialog's result. RunToDone collects one
// snapshot per turn, so n messages give n + 1 snapshots. An open About box calls m_nestedHook from
// its own loop, and message boxes are collected in m_boxes. The walker's callback below reports
// through this vector.
std::vector<std::string> g_reported;

// Keeps what follows the last backslash, the separator that the join puts between folder and name.
// A path with none is kept whole, because npos + 1 is 0. The function has no way back to its
// caller, hence the shared vector.
void RecordSubfolder(const WIN32_FIND_DATAA*, LPCSTR pszPath, int) {
    std::string path = pszPath;
    g_reported.push_back(path.substr(path.find_last_of('\\') + 1));
}

// The immediate subfolders of path in the order the walker reports them.
std::vector<std::string> ReportedSubfolders(const std::string& path) {
    // The vector outlives each call, so names from an earlier walk must go first.
    g_reported.clear();
    WalkFolder(path.c_str(), "*.*", nullptr, RecordSubfolder, WALK_SUBFOLDERS);
    return g_reported;
}

// The state before the first command: figures stay at their empty defaults and the bar has its
// starting range up to 100, which the first stage replaces with the number of subfolders plus one.
// The caller fills in the name.
Shown Initial() {
    Shown s;
    s.caption = "Scanning....";
    s.upper = 100;
    s.barVisible = true;
    return s;
}

using SummaryDialogTest = SummaryTest;

// Each expected state is a copy of the one before with just the changed fields set, so the
// comparison also proves that a step leaves the other controls alone.
TEST_F(SummaryDialogTest, TypicalRunShowsEveryFigureAfterEachMessage) {
    TempTree tree;
    MakeTypicalTree(tree);
    std::vector<std::string> reported = ReportedSubfolders(tree.str());
    // Asserted, since back() below needs an entry.
    ASSERT_EQ(reported.size(), 2u);
    // The one reported last is walked first.
    bool bWalksBFirst = reported.back() == "B";

    std::vector<Shown> seen = RunToDone(tree.str());

    // Only a backslash separates the name, so a path written with '/' is its own name.
    std::string name = tree.str();
    // Everything from here on is built from the initial state; the name never changes again.
    Shown init = Initial();
    init.name = name;
    Shown top = init;
    top.topFiles = "2";
    top.topSize = "3";
    top.subCount = "2";
    top.lower = 0;
    // Two subfolders and the top folder make three steps, and the first stage has already done one
    // of them.
    top.upper = 3;
    top.pos = 1;
    Shown first = top;
    // B holds 1 file of 2 K and the other folder 2 files totalling 4 K. The sums after both are
    // the same in either order, so this middle state is the one that depends on which is walked
    // first.
    first.subFiles = bWalksBFirst ? "1" : "2";
    first.subSize = bWalksBFirst ? "2" : "4";
    first.pos = 2;
    Shown second = first;
    second.subFiles = "3";
    second.subSize = "6";
    second.pos = 3;
    Shown done = second;
    // The totals are shown with a blank after the number, and they appear together with the final
    // caption as the bar is hidden.
    done.totalFiles = "5 ";
    done.totalSize = "9 ";
    done.barVisible = false;
    done.caption = tree.str();

    // Four messages: the top folder, two subfolders and the end. The first entry is the window
    // before any of them.
    std::vector<Shown> expected = {init, top, first, second, done};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(seen[i], expected[i]) << "after message " << i;
}

// The name becomes part of the test's name, so it may hold just letters, digits and underscores
// and must differ from case to case.
struct EndCase {
    const char* name;
    std::function<void(const TempTree&)> make;
    const char* subpath; // the folder scanned, relative to the tree; "" for the tree itself
    Shown done;          // caption and name are filled in by the test
    // One message for the top folder, one for each immediate subfolder and one for the end: 2
    // without subfolders, 3 with one.
    std::size_t nMessages;
};

// WithParamInterface is used because TestWithParam would bring in a second Test base beside the
// one in SummaryTest.
class StagedScanEndTest : public SummaryTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(StagedScanEndTest, EndsWithTheseFigures) {
    const EndCase& c = GetParam();
    TempTree tree;
    c.make(tree);
    // An empty subpath scans the tree itself. Otherwise the path may name a folder that make did
    // not create, which is how the case for a folder that cannot be read works.
    std::string path = *c.subpath ? tree / c.subpath : tree.str();
    std::vector<Shown> seen = RunToDone(path);
    Shown expected = c.done;
    expected.caption = path;
    expected.name = path;
    // One more than the messages, for the snapshot taken before the first.
    ASSERT_EQ(seen.size(), c.nMessages + 1);
    EXPECT_EQ(seen.back(), expected);
    // Nothing is left queued once the scan is done.
    EXPECT_TRUE(ThreadMessageQueue().IsEmpty());
}

// Arguments follow the window's order: files and size of the top folder, number of subfolders,
// their files and size, the totals, then the bar's upper end and position. Totals must be passed
// with their trailing blank.
Shown Done(const char* tf, const char* ts, const char* sc, const char* sf, const char* ss,
           const char* totf, const char* tots, int upper, int pos) {
    Shown s;
    s.topFiles = tf;
    s.topSize = ts;
    s.subCount = sc;
    s.subFiles = sf;
    s.subSize = ss;
    s.totalFiles = totf;
    s.totalSize = tots;
    s.upper = upper;
    s.pos = pos;
    s.barVisible = false;
    return s;
}

// At the end the bar's position equals its upper end, which is the number of subfolders plus one:
// 1 for none, 2 for one. A folder that cannot be read ends with the same figures as an empty one.
INSTANTIATE_TEST_SUITE_P(Cases, StagedScanEndTest,
                         ::testing::Values(EndCase{"ThreeFilesNoSubfolder",
                                                   [](const TempTree& t) {
                                                       // Bytes are added up before they are turned into K:
                                                       // 6000 / 1024 gives 5. Rounding each file down first
                                                       // would give 0 + 1 + 2 = 3.
                                                       t.File("a", 1000);
                                                       t.File("b", 2000);
                                                       t.File("c", 3000);
                                                   },
                                                   "",
                                                   Done("3", "5", "0", "0", "0", "3 ", "5 ", 1, 1),
                                                   2},
                                           EndCase{
                                               "OnlyOneSubfolder",
                                               [](const TempTree& t) { t.File("sub/f", 4096); }, "",
                                               Done("0", "0", "1", "1", "4", "1 ", "4 ", 2, 2), 3},
                                           EndCase{"EachSideTruncatedOnItsOwn",
                                                   [](const TempTree& t) {
                                                       // Each side comes to 0 K, and the total is the sum
                                                       // of the two K figures, so it is 0 as well. Adding
                                                       // the bytes first would give 2046 / 1024 = 1.
                                                       t.File("f", 1023);
                                                       t.File("sub/g", 1023);
                                                   },
                                                   "",
                                                   Done("1", "0", "1", "1", "0", "2 ", "0 ", 2, 2),
                                                   3},
                                           EndCase{"DeeperFoldersWalkedNotCounted",
                                                   [](const TempTree& t) {
                                                       // Only s is an immediate subfolder, so the count is
                                                       // 1, while the files at both depths below it add up
                                                       // to 2 files and 3 K.
                                                       t.File("s/t/u/deep", 2048);
                                                       t.File("s/t/v", 1024);
                                                       t.Dir("s/t/w");
                                                   },
                                                   "",
                                                   Done("0", "0", "1", "2", "3", "2 ", "3 ", 2, 2),
                                                   3},
                                           EndCase{"DotNamesSkipped",
                                                   [](const TempTree& t) {
                                                       // A leading dot hides a file from the figures and a
                                                       // folder from the walk. Either one would add 4 K,
                                                       // but the result is the 2 K of the plain file.
                                                       t.File(".hidden", 5000);
                                                       t.File(".cache/x", 5000);
                                                       t.File("seen", 2048);
                                                   },
                                                   "",
                                                   Done("1", "2", "0", "0", "0", "1 ", "2 ", 1, 1),
                                                   2},
                                           EndCase{
                                               "FolderThatCannotBeEnumerated",
                                               [](const TempTree&) {}, "missing", Done("0", "0", "0", "0", "0", "0 ", "0 ", 1, 1),
                                               2},
                                           EndCase{
                                               "EmptyFolder",
                                               [](const TempTree&) {}, "", Done("0", "0", "0", "0", "0", "0 ", "0 ", 1, 1),
                                               2},
                                           EndCase{"LargeFilesPastTwoGigabytes",
                                                   [](const TempTree& t) {
                                                       // 5 GB is 5242880 K and 6 GB is 6291456 K. Both
                                                       // sizes need more than 32 bits, so a narrowing
                                                       // anywhere on the way shows up here.
                                                       t.File("big", 5LL << 30);
                                                       t.File("sub/bigger", 3LL << 31);
                                                   },
                                                   "",
                                                   Done("1", "5242880", "1", "1", "6291456", "2 ",
                                                        "11534336 ", 2, 2),
                                                   3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The order of the two subfolders is not known, so the bar is checked after every step but the
// file count just at the end.
TEST_F(SummaryDialogTest, SubfolderThatCannotBeEnumeratedStillStepsTheBar) {
    TempTree tree;
    tree.File("open/f", 1024);
    tree.File("gone/g", 1024);
    std::vector<Shown> seen;
    Run(tree.str(), [&](HWND hDlg, int nTurn) {
        seen.push_back(ShownBy(hDlg));
        // Queued by the first stage, gone by the time its step comes.
        if (nTurn == 1)
            std::filesystem::remove_all(tree / "gone");
        return false;
    });
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[1].pos, 1);
    EXPECT_EQ(seen[2].pos, 2);
    EXPECT_EQ(seen[3].pos, 3);
    // The count was taken in the first stage and is not lowered when a folder can no longer be
    // read.
    EXPECT_EQ(seen.back().subCount, "2");
    EXPECT_EQ(seen.back().subFiles, "1");
    EXPECT_EQ(seen.back().totalFiles, "1 ");
}

// Between steps the scan keeps the folder open; once the loop finds nothing more to deliver
// it holds nothing of it, so the folder's file system could be unmounted.
TEST_F(SummaryDialogTest, AFinishedScanKeepsNothingOfTheFolderOpen) {
    TempTree tree;
    tree.File("a/f", 1);
    tree.File("b/g", 1);
    // The window must outlive the end of the scan, since the descriptors are counted on a later
    // turn.
    m_bAutoClose = false;
    // Starting at -1 makes the checks below fail if a measurement was never taken.
    int nMidScan = -1;
    int nIdle = -1;
    bool bSeenEmpty = false;
    Run(tree.str(), [&](HWND, int nTurn) {
        if (nTurn == 2)
            nMidScan = DescriptorsInto(tree.str());
        if (!ThreadMessageQueue().IsEmpty())
            return false;
        // On the first turn with an empty queue the loop has not yet found itself idle, so the
        // count waits for the next turn.
        if (!bSeenEmpty) {
            bSeenEmpty = true;
            return false;
        }
        nIdle = DescriptorsInto(tree.str());
        return true;
    });
    // Mid-scan the top folder's descriptor is kept; each read-ahead worker may hold one more
    // while it reads a subfolder, and none once the queue is empty.
    EXPECT_GE(nMidScan, 1);
    EXPECT_LE(nMidScan, 1 + COBBLEBY_READ_AHEAD_WORKERS);
    EXPECT_EQ(nIdle, 0);
}

// The folder's path written around with what a person's command line may leave on it.
struct CaptionCase {
    const char* label;
    const char* before;
    const char* after;
};

class CaptionTest : public SummaryTest, public ::testing::WithParamInterface<CaptionCase> {};

// The tree is empty, so the total is "0 " whether or not the decorated path can be opened. That
// keeps the check on the caption: slash, quotes and blanks must all survive in it.
TEST_P(CaptionTest, CaptionAtDoneIsThePathExactlyAsPassed) {
    TempTree tree;
    std::string path = GetParam().before + tree.str() + GetParam().after;
    std::vector<Shown> seen = RunToDone(path);
    EXPECT_EQ(seen.back().caption, path);
    EXPECT_EQ(seen.back().totalFiles, "0 ");
}

INSTANTIATE_TEST_SUITE_P(Paths, CaptionTest,
                         ::testing::Values(CaptionCase{"TrailingSlash", "", "/"},
                                           CaptionCase{"Quoted", "\"", "\""},
                                           CaptionCase{"TrailingBlanks", "", "  "}),
                         [](const auto& info) { return std::string(info.param.label); });

// Pins down the starting point of the scan: one posted command and a visible window whose figures
// are still blank.
TEST_F(SummaryDialogTest, BeforeTheFirstCommandEveryFigureIsEmpty) {
    TempTree tree;
    tree.File("f", 5000);
    Shown first;
    CSummaryDialog* pSeen = nullptr;
    Run(tree.str(), [&](HWND hDlg, int nTurn) {
        if (nTurn == 0) {
            first = ShownBy(hDlg);
            // The first message waiting is the scan's first command, posted to the dialog.
            const MSG& msg = ThreadMessageQueue().Peek();
            EXPECT_EQ(msg.hwnd, hDlg);
            EXPECT_EQ(msg.message, WM_COMMAND);
            EXPECT_EQ(msg.wParam, WPARAM(ID_SCAN_TOP));
            EXPECT_EQ(msg.lParam, 0);
            // The scan keeps a single command waiting and does not queue all its steps in advance.
            EXPECT_EQ(ThreadMessageQueue().Count(), 1u);
            EXPECT_TRUE(IsWindowVisible(hDlg));
        }
        // Closing on turn 0 ends the run before the command is taken, so nothing scanned can reach
        // the snapshot.
        return nTurn == 0;
    });
    (void)pSeen;
    Shown expected = Initial();
    expected.name = tree.str();
    EXPECT_EQ(first, expected);
}

// What each widget looked like when it was last painted (a label's text, a bar's value), and
// each window's title when it was shown.
class PaintRecorder : public QObject {
public:
    // A filter on the application object sees the events of all its widgets, including windows
    // created later. The recorder must therefore exist before the dialog does.
    PaintRecorder() { qApp->installEventFilter(this); }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }

    // A value of -1 means no bar was painted, which keeps it apart from a bar painted at 0.
    struct Painted {
        int nTimes = 0;
        QString text;
        int value = -1;
        QString shownTitle;
    };
    // The pointers serve as keys for identity and are not followed. Looking up a widget that was
    // never painted creates an entry with nTimes 0, which fails the checks as it should.
    std::map<const QObject*, Painted> m_painted;

protected:
    // The filter runs before the widget handles the event, so the text and value read here are
    // those about to be drawn. It returns false so that every event still reaches its widget.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Show) {
            // Child widgets get Show events too; just top-level windows have a title worth
            // recording.
            if (auto* pWidget = qobject_cast<QWidget*>(pObject); pWidget && pWidget->isWindow())
                m_painted[pObject].shownTitle = pWidget->windowTitle();
        }
        if (pEvent->type() == QEvent::Paint) {
            Painted& p = m_painted[pObject];
            ++p.nTimes;
            if (auto* pLabel = qobject_cast<QLabel*>(pObject))
                p.text = pLabel->text();
            if (auto* pBar = qobject_cast<QProgressBar*>(pObject))
                p.value = pBar->value();
        }
        return false;
    }
};

// The first stage of a large folder may take seconds and serves no display until it returns, so
// the window must already be on the screen, painted with empty figures and the bar at 0, and
// captioned "Scanning....", when the first command is taken: with subfolders to walk and
// without, where the first stage is followed at once by the end.
class InitialPaintTest : public SummaryTest, public ::testing::WithParamInterface<bool> {};

// Everything is checked on turn 0, when the loop is about to take its first message.
TEST_P(InitialPaintTest, TheWindowIsPaintedInItsInitialStateBeforeTheFirstCommand) {
    TempTree tree;
    tree.File("f", 5000);
    if (GetParam())
        tree.File("sub/g", 3000);
    // Declared before Run so that it catches the dialog's first Show and Paint.
    PaintRecorder recorder;
    // Without this flag the test would pass if the callback never came to turn 0.
    bool bChecked = false;
    Run(tree.str(), [&](HWND hDlg, int nTurn) {
        if (nTurn != 0)
            return false;
        bChecked = true;
        QWidget* pDialog = WidgetOf(hDlg);
        // Exposed means that the window system has put the window on the screen, which is more
        // than the widget being marked visible.
        EXPECT_TRUE(pDialog->windowHandle() && pDialog->windowHandle()->isExposed());
        EXPECT_EQ(pDialog->windowHandle()->title().toStdString(), "Scanning....");
        // Shown with it, never with the template's caption.
        EXPECT_EQ(recorder.m_painted[pDialog].shownTitle.toStdString(), "Scanning....");
        EXPECT_GE(recorder.m_painted[pDialog].nTimes, 1);
        for (int nId : {IDC_TOP_FILES, IDC_TOP_SIZE, IDC_SUBFOLDER_COUNT, IDC_SUB_FILES,
                        IDC_SUB_SIZE, IDC_TOTAL_FILES, IDC_TOTAL_SIZE}) {
            const PaintRecorder::Painted& p = recorder.m_painted[WidgetOf(GetDlgItem(hDlg, nId))];
            EXPECT_GE(p.nTimes, 1) << "control " << nId;
            EXPECT_EQ(p.text.toStdString(), "") << "control " << nId;
        }
        const PaintRecorder::Painted& name =
            recorder.m_painted[WidgetOf(GetDlgItem(hDlg, IDC_FOLDER_NAME))];
        EXPECT_EQ(name.text.toStdString(), tree.str());
        // Compared with the value at paint time; a bar that had not been painted would give -1.
        EXPECT_EQ(recorder.m_painted[WidgetOf(GetDlgItem(hDlg, IDC_PROGRESS))].value, 0);
        // The command is still waiting, so the painting recorded above came before it.
        EXPECT_EQ(ThreadMessageQueue().Peek().wParam, WPARAM(ID_SCAN_TOP));
        return false;
    });
    EXPECT_TRUE(bChecked);
}

// Bool runs the test twice, with false and with true, and the lambda turns each value into a
// readable name.
INSTANTIATE_TEST_SUITE_P(Subfolders, InitialPaintTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "WithSubfolders" : "WithNone");
});

struct NameCase {
    const char* label;
    const char* path;
    UINT codePage;
    const char* name;
};

class DisplayNameTest : public SummaryTest, public ::testing::WithParamInterface<NameCase> {};

// The name comes from the text of the path alone, so none of these folders has to exist. It is
// read on turn 0 and the window is closed at once. The code page is selected before Run, because
// it decides which 0x5C bytes are backslashes.
TEST_P(DisplayNameTest, NameIsWhatFollowsTheLastBackslash) {
    const NameCase& c = GetParam();
    CodePageScope codePage(c.codePage);
    std::string name;
    Run(c.path, [&](HWND hDlg, int) {
        name = ItemText(hDlg, IDC_FOLDER_NAME);
        return true;
    });
    EXPECT_EQ(name, c.name);
}

// A path ending in a separator has an empty name, while "C:" has no backslash and is shown whole.
// In the last case the first 0x5C belongs to a character and the second is the separator, leaving
// "x".
INSTANTIATE_TEST_SUITE_P(
    Paths, DisplayNameTest,
    ::testing::Values(NameCase{"Letters", "C:\\WORK\\LETTERS", CP_UTF8, "LETTERS"},
                      NameCase{"Root", "C:\\", CP_UTF8, ""}, NameCase{"Drive", "C:", CP_UTF8, "C:"},
                      NameCase{"ForwardSlashes", "D:/data/x", CP_UTF8, "D:/data/x"},
                      NameCase{"Empty", "", CP_UTF8, ""},
                      // 0x95 0x5C is one character in code page 932; its second byte is no
                      // backslash.
                      NameCase{"DoubleByteTrail", "C:\\DATA\\\x95\x5C", 932, "\x95\x5C"},
                      NameCase{"DoubleByteOnly", "\x95\x5C\x95\x5C", 932, "\x95\x5C\x95\x5C"},
                      NameCase{"DoubleByteThenSeparator", "\x95\x5C\\x", 932, "x"}),
    [](const auto& info) { return std::string(info.param.label); });

// The name is given as the bytes of the path, the shown text as what the label must display; they
// differ for control characters and undecodable bytes.
struct PlainCase {
    const char* label;
    const char* name;
    const char* shown; // UTF-8
};

class PlainTextNameTest : public SummaryTest, public ::testing::WithParamInterface<PlainCase> {};

// Checks the label from both sides: the Qt text that is drawn, and the bytes that the control's
// text call gives back.
TEST_P(PlainTextNameTest, NameLabelShowsTheTextAsItIs) {
    const PlainCase& c = GetParam();
    CodePageScope codePage(CP_UTF8);
    std::string path = std::string("C:\\folder\\") + c.name;
    QString shown;
    std::string bytes;
    // This and the next start with the wrong answer, so a callback that never ran cannot pass.
    Qt::TextFormat format = Qt::AutoText;
    bool bWraps = true;
    Run(path, [&](HWND hDlg, int) {
        auto* pLabel = qobject_cast<QLabel*>(WidgetOf(GetDlgItem(hDlg, IDC_FOLDER_NAME)));
        shown = pLabel->text();
        format = pLabel->textFormat();
        bWraps = pLabel->wordWrap();
        bytes = ItemText(hDlg, IDC_FOLDER_NAME);
        return true;
    });
    EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_FALSE(bWraps);
    // The control keeps the bytes it was given.
    EXPECT_EQ(bytes, c.name);
}

// Markup must stay visible as typed, which needs the plain text format. A line break is shown as
// one replacement character so the name stays on one line, and each invalid byte gives one of its
// own.
INSTANTIATE_TEST_SUITE_P(Names, PlainTextNameTest,
                         ::testing::Values(PlainCase{"Ampersand", "Tom & Jerry", "Tom & Jerry"},
                                           PlainCase{"DoubleAmpersand", "a&&b", "a&&b"},
                                           PlainCase{"Markup", "<b>x</b>", "<b>x</b>"},
                                           PlainCase{"Newline", "two\nlines",
                                                     "two\xEF\xBF\xBDlines"},
                                           PlainCase{"InvalidUtf8", "bad\xFF\xFEname",
                                                     "bad\xEF\xBF\xBD\xEF\xBF\xBDname"},
                                           PlainCase{"Accented", "caf\xC3\xA9", "caf\xC3\xA9"}),
                         [](const auto& info) { return std::string(info.param.label); });

// The geometry from before the scan is compared with the geometry at its last turn, so a label
// that grew to fit its text at any step and stayed so would be noticed.
TEST_F(SummaryDialogTest, LongNameIsCutOffAtTheLabelsEdgeNotWrappedOrElided) {
    std::string longName(200, 'W');
    QRect before, after;
    QString shown;
    int nNeeded = 0;
    Run("C:\\x\\" + longName, [&](HWND hDlg, int nTurn) {
        auto* pLabel = qobject_cast<QLabel*>(WidgetOf(GetDlgItem(hDlg, IDC_FOLDER_NAME)));
        if (nTurn == 0)
            before = pLabel->geometry();
        // Overwritten on every turn, so the values left are those of the finished scan.
        after = pLabel->geometry();
        shown = pLabel->text();
        nNeeded = pLabel->fontMetrics().horizontalAdvance(shown);
        return false;
    });
    // The whole name is the label's text, far wider than the label, which keeps its size.
    EXPECT_EQ(shown, QString::fromStdString(longName));
    EXPECT_EQ(after, before);
    // Shows that the text really is too wide; otherwise the unchanged size would prove nothing.
    EXPECT_GT(nNeeded, 2 * after.width());
}

// Qt treats "[*]" in a widget's title as the place for its modified mark and takes it out of the
// title it shows. The test therefore reads the title of the native window, after that
// substitution, and not the widget's own.
TEST_F(SummaryDialogTest, CaptionShowsMarkupAndPlaceholdersLiterally) {
    CodePageScope codePage(CP_UTF8);
    std::string path = "C:\\x\\<i>[*]</i> & co";
    QString title;
    Run(path, [&](HWND hDlg, int nTurn) {
        // The path becomes the caption at the end of the scan, so the title is read once the queue
        // is empty.
        if (ThreadMessageQueue().IsEmpty() && nTurn > 0)
            title = WidgetOf(hDlg)->windowHandle()->title();
        return false;
    });
    EXPECT_EQ(title, QString::fromStdString(path));
}

// Enter and the OK button end the dialog with IDOK; Esc, the close box and the system menu end it
// with IDCANCEL, whether or not the scan is done.
struct CloseCase {
    Closer closer;
    bool bAfterDone;
    LRESULT result;
};

class ClosingTest : public SummaryTest, public ::testing::WithParamInterface<CloseCase> {};

// Four subfolders need 1 + 4 + 1 = 6 messages, so the run that waits for the end sees 7 turns. The
// other one closes on turn 2, after the top folder and one subfolder, and so sees 3.
TEST_P(ClosingTest, ClosesAndStopsTheScan) {
    const CloseCase& c = GetParam();
    TempTree tree;
    for (const char* sub : {"a", "b", "c", "d"})
        tree.File(std::string(sub) + "/f", 1024);
    int nTurns = 0;
    Shown last;
    LRESULT nResult = Run(
        tree.str(),
        [&](HWND hDlg, int nTurn) {
            nTurns = nTurn + 1;
            // Taken before the decision to close, so it holds the last state that the window
            // showed.
            last = ShownBy(hDlg);
            // Before Done: close right after the first subfolder's step.
            return c.bAfterDone ? ThreadMessageQueue().IsEmpty() : nTurn == 2;
        },
        c.closer);
    EXPECT_EQ(nResult, c.result);
    EXPECT_TRUE(ThreadMessageQueue().IsEmpty()) << "the queued command went with the window";
    if (c.bAfterDone) {
        EXPECT_EQ(last.totalFiles, "4 ");
        EXPECT_EQ(nTurns, 7);
    } else {
        EXPECT_EQ(nTurns, 3);
        // One subfolder's file and the scanning caption show that no further step ran once the
        // window was told to close.
        EXPECT_EQ(last.subFiles, "1");
        EXPECT_EQ(last.caption, "Scanning....");
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingTest,
                         ::testing::Values(CloseCase{Closer::Enter, false, IDOK},
                                           CloseCase{Closer::Esc, false, IDCANCEL},
                                           CloseCase{Closer::CloseBox, false, IDCANCEL},
                                           CloseCase{Closer::SystemMenuClose, false, IDCANCEL},
                                           CloseCase{Closer::OkButton, false, IDOK},
                                           CloseCase{Closer::Enter, true, IDOK},
                                           CloseCase{Closer::Esc, true, IDCANCEL},
                                           CloseCase{Closer::CloseBox, true, IDCANCEL},
                                           CloseCase{Closer::SystemMenuClose, true, IDCANCEL}),
                         [](const auto& info) {
                             return std::string(CloserName(info.param.closer)) +
                                    (info.param.bAfterDone ? "AfterDone" : "BeforeDone");
                         });

// The widgets are kept as pointers and, after Run, are compared as addresses and not used.
TEST_F(SummaryDialogTest, FocusStartsOnOkAndTabGoesToAbout) {
    QWidget* pFirst = nullptr;
    QWidget* pSecond = nullptr;
    QWidget* pThird = nullptr;
    QWidget* pBack = nullptr;
    QWidget* pOk = nullptr;
    QWidget* pAbout = nullptr;
    Run("nowhere", [&](HWND hDlg, int) {
        pOk = WidgetOf(GetDlgItem(hDlg, IDOK));
        pAbout = WidgetOf(GetDlgItem(hDlg, IDC_ABOUT));
        // Asks the dialog for its own focus widget, which it keeps even when the window is not the
        // active one, as may happen on a display without a window manager.
        pFirst = WidgetOf(hDlg)->focusWidget();
        PressKey(KeyTarget(hDlg), Qt::Key_Tab);
        pSecond = WidgetOf(hDlg)->focusWidget();
        PressKey(KeyTarget(hDlg), Qt::Key_Tab);
        pThird = WidgetOf(hDlg)->focusWidget();
        // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with a modifier.
        PressKey(KeyTarget(hDlg), Qt::Key_Backtab, Qt::ShiftModifier);
        pBack = WidgetOf(hDlg)->focusWidget();
        return true;
    });
    EXPECT_EQ(pFirst, pOk);
    EXPECT_EQ(pSecond, pAbout);
    // The two buttons are the only tab stops: Tab goes round, Shift+Tab goes back.
    EXPECT_EQ(pThird, pOk);
    EXPECT_EQ(pBack, pAbout);
}

TEST_F(SummaryDialogTest, SystemMenuHoldsMoveCloseSeparatorAndAbout) {
    std::vector<std::pair<UINT, std::string>> items;
    Run("nowhere", [&](HWND hDlg, int) {
        // The menu the window layer pops up is made from these items.
        for (const MenuObject::Item& item : GetSystemMenu(hDlg, FALSE)->Items())
            items.emplace_back((item.flags & MF_SEPARATOR) ? 0 : item.id, item.text);
        return true;
    });
    std::vector<std::pair<UINT, std::string>> expected = {
        {SC_MOVE, "&Move"}, {SC_CLOSE, "&Close\tAlt+F4"}, {0, ""}, {0x10, "&About Cobbleby..."}};
    EXPECT_EQ(items, expected);
}

// How a test opens the About box from the summary window.
enum class Opener { Button, ButtonByEnter, SystemMenu, SysCommandLowBits };

// Each case pairs one way in with one way out; the label names the test.
struct AboutCase {
    Opener opener;
    Closer closer;
    const char* label;
};

class AboutBoxTest : public SummaryTest, public ::testing::WithParamInterface<AboutCase> {};

// The box is modal and runs its own loop, so each branch comes back to the caller after the box
// has closed. Until then just m_nestedHook can act on it.
void OpenAbout(HWND hDlg, Opener opener) {
    switch (opener) {
    case Opener::Button:
        static_cast<QAbstractButton*>(WidgetOf(GetDlgItem(hDlg, IDC_ABOUT)))->click();
        break;
    case Opener::ButtonByEnter:
        // The button needs the focus before Return is pressed on it, as it would have after a
        // person tabbed there.
        WidgetOf(GetDlgItem(hDlg, IDC_ABOUT))->setFocus();
        PressKey(WidgetOf(GetDlgItem(hDlg, IDC_ABOUT)), Qt::Key_Return);
        break;
    case Opener::SystemMenu:
        // Arranged before the event is sent, because the popup opens and waits for a choice while
        // sendEvent is still running.
        ChooseInNextPopup(QStringLiteral("&About"));
        {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    WidgetOf(hDlg)->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(WidgetOf(hDlg), &event);
        }
        break;
    case Opener::SysCommandLowBits:
        // The low four bits of a system command are the platform's; the entry still matches.
        SendMessageA(hDlg, WM_SYSCOMMAND, 0x10 | 0x3, 0);
        break;
    }
}

// Two boxes are opened in one run. The first opens after the first stage, with the subfolder steps
// still to come, and must let them go on behind it; the second shows that a closed box leaves the
// summary able to open another.
TEST_P(AboutBoxTest, OpensAFreshBoxThatClosesBackToTheSummary) {
    const AboutCase& c = GetParam();
    TempTree tree;
    for (const char* sub : {"a", "b", "c"})
        tree.File(std::string(sub) + "/f", 2048);
    std::vector<HWND> boxes;
    // Counts the hook calls for the current box. It is set back to 0 before each opening, so the
    // first call records the new box.
    int nBoxTurns = 0;
    // The queue is already empty when the second box opens, so the test itself has to decide when
    // the summary closes.
    m_bAutoClose = false;
    bool bSummaryDisabled = false;
    std::string boxCaption;
    bool bNoteHidden = false;
    Shown whileOpen;
    HWND hSummary = nullptr;
    bool bVisibleDuringScan = false;
    m_nestedHook = [&](HWND hBox) {
        if (nBoxTurns++ == 0) {
            boxes.push_back(hBox);
            boxCaption = TextOf(hBox);
            bSummaryDisabled = !IsWindowEnabled(hSummary);
            // Looks for the child whose text starts with "Usage" and records whether it is hidden
            // in the box.
            bNoteHidden = true;
            for (const auto& pChild : hBox->Children()) {
                if (pChild->Text().starts_with("Usage"))
                    bNoteHidden = pChild->Widget()->isHidden();
            }
        }
        // Records the one combination that matters: scan commands still waiting while the box is
        // already visible. A box that was held back until the scan ended would never give it.
        if (!ThreadMessageQueue().IsEmpty() && IsWindowVisible(hBox))
            bVisibleDuringScan = true;
        // The scan runs on behind the box: close it only once the scan is done and the box
        // has been shown.
        if (ThreadMessageQueue().IsEmpty() && IsWindowVisible(hBox)) {
            // Read from the disabled summary behind the box, which must have reached its final
            // figures by now.
            whileOpen = ShownBy(hSummary);
            CloseBy(hBox, c.closer);
        }
    };
    bool bEnabledAfter = false;
    LRESULT nResult = Run(tree.str(), [&](HWND hDlg, int nTurn) {
        // Set before the box opens, because the hook uses it.
        hSummary = hDlg;
        // The first box opens after the first stage, the second once the first has closed.
        if (nTurn == 1 || (nTurn > 1 && boxes.size() == 1)) {
            // Must come before OpenAbout, which does not return until the box has closed.
            nBoxTurns = 0;
            OpenAbout(hDlg, c.opener);
        }
        bEnabledAfter = IsWindowEnabled(hDlg);
        // Both conditions are needed: the second box has come and gone, and no scan step is left.
        return boxes.size() == 2 && ThreadMessageQueue().IsEmpty();
    });
    EXPECT_EQ(nResult, IDCANCEL);
    // Opened twice, each time a box of its own, each time the About box.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxCaption, "About Cobbleby");
    EXPECT_TRUE(bSummaryDisabled);
    EXPECT_TRUE(bNoteHidden);
    EXPECT_TRUE(bEnabledAfter);
    // The box opened mid-scan shows while the scan still runs, not only once it is done.
    EXPECT_TRUE(bVisibleDuringScan);
    // The first handle must be dead, so the second opening cannot have reused that window.
    EXPECT_FALSE(IsWindow(boxes[0]));
    // The first box was opened after the first stage; the scan finished behind it.
    EXPECT_EQ(whileOpen.totalFiles, "3 ");
    EXPECT_EQ(whileOpen.caption, tree.str());
}

// The ways of opening and closing are paired rather than fully crossed, with every opener used at
// least once.
INSTANTIATE_TEST_SUITE_P(
    Ways, AboutBoxTest,
    ::testing::Values(AboutCase{Opener::Button, Closer::OkButton, "ButtonThenOk"},
                      AboutCase{Opener::Button, Closer::Enter, "ButtonThenEnter"},
                      AboutCase{Opener::ButtonByEnter, Closer::Esc, "EnterOnButtonThenEsc"},
                      AboutCase{Opener::SystemMenu, Closer::Esc, "MenuEntryThenEsc"},
                      AboutCase{Opener::SystemMenu, Closer::CloseBox, "MenuEntryThenCloseBox"},
                      AboutCase{Opener::SysCommandLowBits, Closer::Enter, "SysCommandThenEnter"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SummaryDialogTest, SummaryTakesNoInputWhileTheAboutBoxIsOpenAndKeepsItsLook) {
    bool bLooksEnabled = false;
    bool bStillOpen = false;
    int nAboutOpened = 0;
    m_nestedHook = [&](HWND hBox) {
        HWND hSummary = hBox->Parent();
        ++nAboutOpened;
        bLooksEnabled = WidgetOf(GetDlgItem(hSummary, IDOK))->isEnabled();
        // Input meant for the summary window goes nowhere while the box is open.
        static_cast<QAbstractButton*>(WidgetOf(GetDlgItem(hSummary, IDOK)))->click();
        static_cast<QAbstractButton*>(WidgetOf(GetDlgItem(hSummary, IDC_ABOUT)))->click();
        PressKey(WidgetOf(hSummary), Qt::Key_Escape);
        WidgetOf(hSummary)->close();
        bStillOpen = IsWindow(hSummary) && IsWindow(hBox);
        CloseBy(hBox, Closer::Esc);
    };
    LRESULT nResult = Run("nowhere", [&](HWND hDlg, int nTurn) {
        if (nTurn == 0)
            OpenAboutForTest(hDlg);
        return nTurn == 1;
    });
    EXPECT_EQ(nAboutOpened, 1);
    EXPECT_TRUE(bLooksEnabled);
    EXPECT_TRUE(bStillOpen);
    EXPECT_EQ(nResult, IDCANCEL);
}

// Compares the centres of the two windows and checks the icon in the box.
TEST_F(SummaryDialogTest, AboutBoxSitsOverTheSummaryWindow) {
    QRect summary;
    QRect box;
    QPixmap icon;
    m_nestedHook = [&](HWND hBox) {
        box = WidgetOf(hBox)->geometry();
        // The icon is found by its pixmap and not by a control ID.
        for (const auto& pChild : hBox->Children()) {
            if (auto* pLabel = qobject_cast<QLabel*>(pChild->Widget());
                pLabel && !pLabel->pixmap().isNull())
                icon = pLabel->pixmap();
        }
        CloseBy(hBox, Closer::Esc);
    };
    Run("nowhere", [&](HWND hDlg, int nTurn) {
        summary = WidgetOf(hDlg)->geometry();
        if (nTurn == 0)
            OpenAbout(hDlg, Opener::Button);
        return nTurn == 1;
    });
    // Two pixels of tolerance leave room for halving odd widths and heights.
    EXPECT_LE(std::abs(box.center().x() - summary.center().x()), 2);
    EXPECT_LE(std::abs(box.center().y() - summary.center().y()), 2);
    EXPECT_EQ(icon.size(), QSize(32, 32));
}

TEST_F(SummaryDialogTest, OutOfMemoryInASubfolderStepLosesOnlyThatRefresh) {
    TempTree tree;
    tree.File("a/f", 1024);
    tree.File("b/g", 2048);
    std::vector<Shown> seen;
    WindowFaults faults;
    Run(tree.str(), [&](HWND hDlg, int nTurn) {
        seen.push_back(ShownBy(hDlg));
        if (nTurn == 2)
            faults.FailNext(WindowFault::Text);
        return false;
    });
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Out of memory.");
    EXPECT_EQ(m_boxes[0].caption, AfxGetAppName());
    EXPECT_EQ(m_boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    ASSERT_EQ(seen.size(), 5u);
    // The second subfolder's step failed while showing its figures: they stay as they were,
    // though its bar step and its successor were done.
    EXPECT_EQ(seen[3].subFiles, seen[2].subFiles);
    EXPECT_EQ(seen[3].pos, 3);
    EXPECT_EQ(seen[4].subFiles, "2");
    EXPECT_EQ(seen[4].totalFiles, "2 ");
    EXPECT_EQ(seen[4].totalSize, "3 ");
    EXPECT_EQ(seen[4].caption, tree.str());
}

// Memory running out at one step of a scan of a folder with a file of its own and two
// subfolders of one file each. Turn 0 delivers the first stage, turns 1 and 2 the subfolders'
// steps, turn 3 the step that finds the queue used up.
struct WindowStepFault {
    const char* name;
    WindowFault fault;
    int nTurn;
    // What the window shows once the run is over, and the turns it took.
    std::function<void(const Shown& last, const std::string& path, int nTurns)> check;
};

class OutOfMemoryAtAStep : public SummaryTest,
                           public ::testing::WithParamInterface<WindowStepFault> {};

// "Out of memory." is shown once, the window stays usable and closes with OK, and the scan's
// enumerations and descriptors are all closed.
TEST_P(OutOfMemoryAtAStep, ShowsOneBoxAndTheWindowStaysUsable) {
    const WindowStepFault& c = GetParam();
    TempTree tree;
    tree.File("own", 2048);
    tree.File("a/f", 1024);
    tree.File("b/g", 1024);
    // The toolkit opens what it needs for its first window; the scan's own must all be closed.
    RunToDone(tree.str());
    m_boxes.clear();
    int nFds = OpenDescriptorCount();
    WindowFaults faults;
    Shown last;
    int nTurns = 0;
    LRESULT nResult = Run(
        tree.str(),
        [&](HWND hDlg, int nTurn) {
            nTurns = nTurn + 1;
            if (nTurn == c.nTurn)
                faults.FailNext(c.fault);
            last = ShownBy(hDlg);
            return nTurn > c.nTurn && ThreadMessageQueue().IsEmpty();
        },
        Closer::Enter);
    EXPECT_EQ(nResult, IDOK);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Out of memory.");
    EXPECT_EQ(m_boxes[0].caption, AfxGetAppName());
    c.check(last, tree.str(), nTurns);
    EXPECT_EQ(OpenEnumerationCount(), 0);
    EXPECT_EQ(OpenDescriptorCount(), nFds);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, OutOfMemoryAtAStep,
    ::testing::Values(
        // The first stage stops the scan.
        WindowStepFault{"ShowingTheFirstStage", WindowFault::Text, 0,
                        [](const Shown& last, const std::string&, int nTurns) {
                            EXPECT_EQ(nTurns, 2);
                            EXPECT_EQ(last.caption, "Scanning....");
                        }},
        // The final step loses its totals; what the steps before showed stays.
        WindowStepFault{"ShowingTheTotals", WindowFault::Text, 3,
                        [](const Shown& last, const std::string&, int nTurns) {
                            EXPECT_EQ(nTurns, 5);
                            EXPECT_EQ(last.topFiles, "1");
                            EXPECT_EQ(last.subFiles, "2");
                        }},
        // The widgets catching up after a step: the scan goes on to its end.
        WindowStepFault{"CatchingUpAfterASubfolder", WindowFault::WidgetSync, 1,
                        [](const Shown& last, const std::string& path, int) {
                            EXPECT_EQ(last.caption, path);
                            EXPECT_EQ(last.totalFiles, "3 ");
                        }},
        WindowStepFault{"CatchingUpAfterTheFinalStep", WindowFault::WidgetSync, 3,
                        [](const Shown& last, const std::string& path, int) {
                            EXPECT_EQ(last.caption, path);
                            EXPECT_EQ(last.totalFiles, "3 ");
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

// The length check runs when OK is chosen. An 18-character figure brings up the message and keeps
// the window open; after it is cut to 17 the same key closes it.
TEST_F(SummaryDialogTest, TooLongFigureKeepsTheDialogOpenOnOk) {
    int nTurnsAfter = 0;
    bool bTried = false;
    // The scan is over before the attempt is made, so the harness must not close the window on the
    // empty queue.
    m_bAutoClose = false;
    LRESULT nResult = Run(
        "nowhere",
        [&](HWND hDlg, int) {
            if (!ThreadMessageQueue().IsEmpty())
                return false;
            if (!bTried) {
                // Set before the attempt, so that the next turn takes the second path.
                bTried = true;
                SetWindowTextA(GetDlgItem(hDlg, IDC_TOP_SIZE), "123456789012345678");
                CloseBy(hDlg, Closer::Enter);
                // The refused close leaves the window alive inside this same callback.
                EXPECT_TRUE(IsWindow(hDlg));
                return false;
            }
            // Reaching this point shows that the loop went on running after the refusal.
            ++nTurnsAfter;
            // Seventeen characters pass.
            SetWindowTextA(GetDlgItem(hDlg, IDC_TOP_SIZE), "12345678901234567");
            return true;
        },
        Closer::Enter);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Please enter no more than 17 characters.");
    EXPECT_EQ(m_boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(nTurnsAfter, 1);
    EXPECT_EQ(nResult, IDOK);
}

// Byte sums held at the largest value in the folder's own files and in its subfolder: each K
// figure is then 16 digits, and the total K is held there too, so that with its blank it is 17
// characters and OK still closes the window.
TEST_F(SummaryDialogTest, TheLargestFiguresPassTheCheckAndEnterCloses) {
    TempTree tree;
    try {
        // Five files of 2^61 bytes exceed the largest signed 64-bit value, and four make 2^63,
        // just one more than it. Both sums must therefore stop at 2^63 - 1 and not wrap round to a
        // negative number.
        for (const char* name : {"a", "b", "c", "d", "e", "sub/a", "sub/b", "sub/c", "sub/d"})
            tree.File(name, 1LL << 61);
    } catch (const std::runtime_error&) {
        // A refused size says nothing about the dialog, so the test is skipped and not failed.
        GTEST_SKIP() << "this file system refuses files of 2^61 bytes";
    }
    Shown last;
    m_bAutoClose = false;
    LRESULT nResult = Run(
        tree.str(),
        [&](HWND hDlg, int) {
            last = ShownBy(hDlg);
            return ThreadMessageQueue().IsEmpty();
        },
        Closer::Enter);
    EXPECT_EQ(last.topFiles, "5");
    // 2^63 - 1 divided by 1024 and rounded down is 2^53 - 1, which has 16 digits.
    EXPECT_EQ(last.topSize, "9007199254740991");
    EXPECT_EQ(last.subFiles, "4");
    EXPECT_EQ(last.subSize, "9007199254740991");
    EXPECT_EQ(last.totalFiles, "9 ");
    // Adding the two K figures would give 18014398509481982, 17 digits and with the blank 18
    // characters, one more than the check on OK allows. The total is held at the same limit as its
    // parts.
    EXPECT_EQ(last.totalSize, "9007199254740991 ");
    EXPECT_EQ(last.caption, tree.str());
    EXPECT_EQ(nResult, IDOK);
    // The streamed text is evaluated just when the check fails, and then there is a first box to
    // read.
    EXPECT_TRUE(m_boxes.empty()) << m_boxes[0].text;
}

// All three icon messages must answer with the one handle that the dialog holds. The dialog's own
// painting is then captured in both window states.
TEST_F(SummaryDialogTest, IconSetAndDrawnWhenMinimised) {
    HICON hBig = nullptr, hSmall = nullptr, hDrag = nullptr, hMember = nullptr;
    QImage normal, minimised;
    Run("nowhere", [&](HWND hDlg, int) {
        hBig = reinterpret_cast<HICON>(SendMessageA(hDlg, WM_GETICON, ICON_BIG, 0));
        hSmall = reinterpret_cast<HICON>(SendMessageA(hDlg, WM_GETICON, ICON_SMALL, 0));
        hDrag = reinterpret_cast<HICON>(SendMessageA(hDlg, WM_QUERYDRAGICON, 0, 0));
        hMember = static_cast<CSummaryDialog*>(CWnd::FromHandle(hDlg))->m_hIcon;
        // Rendered before minimising, to have the normal state for comparison.
        RenderDialogPaint(hDlg, normal);
        ShowWindow(hDlg, SW_SHOWMINIMIZED);
        RenderDialogPaint(hDlg, minimised);
        // Restored before the run ends, so that the window closes from its normal state.
        ShowWindow(hDlg, SW_RESTORE);
        return true;
    });
    ASSERT_NE(hMember, nullptr);
    EXPECT_EQ(hBig, hMember);
    EXPECT_EQ(hSmall, hMember);
    EXPECT_EQ(hDrag, hMember);
    // Not minimised, the dialog paints nothing of its own.
    EXPECT_EQ(normal.pixel(normal.width() / 2, normal.height() / 2), 0u);
    // Minimised, it fills its background and draws the icon in the middle.
    const QImage& art = hMember->Large();
    // The extra 1 rounds the margin up when the space left over is odd: a width of 101 leaves 69,
    // and (69 + 1) / 2 gives 35.
    int x0 = (minimised.width() - 32 + 1) / 2;
    int y0 = (minimised.height() - 32 + 1) / 2;
    int nOpaque = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Half-transparent pixels are mixed with the background, so just the opaque ones can
            // be compared exactly.
            if (qAlpha(art.pixel(x, y)) == 255) {
                ++nOpaque;
                EXPECT_EQ(minimised.pixel(x0 + x, y0 + y), art.pixel(x, y));
            }
        }
    }
    // An icon without opaque pixels would make the loop compare nothing and pass.
    EXPECT_GT(nOpaque, 0);
    // The corner lies outside the icon, so an opaque pixel there comes from the background fill.
    EXPECT_EQ(qAlpha(minimised.pixel(0, 0)), 255);
}

} // namespace
