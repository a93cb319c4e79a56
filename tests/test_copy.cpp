// Ctrl+C in the summary window: the clipboard's text, at every moment of a scan, is the nine
// fields the window shows then, exactly as cobbleby-report prints them; nothing of the window
// changes. And the clipboard calls of the window layer beneath it.

#include <QApplication>
#include <QClipboard>
#include <array>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "fixture.h"
#include "platform/win/clipboard.h"
#include "ui_harness.h"

namespace {

// The report's output for path, from the real program.
std::string ReportOf(const std::string& path) {
    std::string command = std::string("'") + COBBLEBY_REPORT + "' '" + path + "'";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        std::size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            output.append(buffer.data(), n);
        pclose(pipe);
    }
    return output;
}

// The nine lines of what the window shows now, in the report's words.
std::string LinesOf(const Shown& s) {
    std::string text;
    auto line = [&](const char* name, const std::string& value) {
        text += std::string(name) + "\t" + value + "\n";
    };
    line("name", s.name);
    line("top_files", s.topFiles);
    line("top_k", s.topSize);
    line("subfolders", s.subCount);
    line("sub_files", s.subFiles);
    line("sub_k", s.subSize);
    line("total_files", s.totalFiles);
    line("total_k", s.totalSize);
    line("caption", s.caption);
    return text;
}

std::string CopiedText() {
    return QApplication::clipboard()->text().toStdString();
}

using CopyTest = SummaryTest;

// At every turn of a scan, from before its first step to after its last, Ctrl+C (pressed where
// the keyboard is, on the OK button) puts exactly what is shown on the clipboard, and leaves
// the window, its focus and its queue as they were; at the end that is the report's output.
TEST_F(CopyTest, CtrlCCopiesWhatTheWindowShowsAtEveryMoment) {
    TempTree tree;
    MakeTypicalTree(tree);
    std::vector<std::string> copied;
    Run(tree.str(), [&](HWND hDlg, int) {
        QApplication::clipboard()->setText(QStringLiteral("before"));
        Shown before = ShownBy(hDlg);
        QWidget* pFocus = KeyTarget(hDlg);
        bool bQueueEmpty = ThreadMessageQueue().IsEmpty();
        PressKey(pFocus, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(CopiedText(), LinesOf(before));
        EXPECT_EQ(ShownBy(hDlg), before);
        EXPECT_EQ(KeyTarget(hDlg), pFocus);
        EXPECT_EQ(ThreadMessageQueue().IsEmpty(), bQueueEmpty);
        copied.push_back(CopiedText());
        return false;
    });
    ASSERT_EQ(copied.size(), 5u);
    EXPECT_EQ(copied.front(), "name\t" + tree.str() +
                                  "\ntop_files\t\ntop_k\t\nsubfolders\t\nsub_files\t\nsub_k\t\n"
                                  "total_files\t\ntotal_k\t\ncaption\tScanning....\n");
    EXPECT_EQ(copied.back(), ReportOf(tree.str()));
    EXPECT_NE(copied.back().find("total_k\t9 \n"), std::string::npos) << copied.back();
}

// Other keys with C copy nothing; nor does Ctrl+C while the About box is open, and the box
// itself has nothing to copy.
TEST_F(CopyTest, OnlyCtrlCInTheSummaryWindowCopies) {
    m_nestedHook = [&](HWND hBox) {
        HWND hSummary = hBox->Parent();
        PressKey(WidgetOf(hSummary), Qt::Key_C, Qt::ControlModifier);
        PressKey(KeyTarget(hBox), Qt::Key_C, Qt::ControlModifier);
        CloseBy(hBox, Closer::Esc);
    };
    Run("nowhere", [&](HWND hDlg, int nTurn) {
        QApplication::clipboard()->setText(QStringLiteral("before"));
        PressKey(KeyTarget(hDlg), Qt::Key_C);
        PressKey(KeyTarget(hDlg), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        PressKey(KeyTarget(hDlg), Qt::Key_C, Qt::AltModifier);
        if (nTurn == 0)
            OpenAboutForTest(hDlg);
        EXPECT_EQ(CopiedText(), "before") << "turn " << nTurn;
        return nTurn == 1;
    });
}

// A block of text made for the clipboard.
HGLOBAL TextBlock(std::string_view text) {
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, text.size());
    if (hMem != nullptr) {
        std::memcpy(GlobalLock(hMem), text.data(), text.size());
        GlobalUnlock(hMem);
    }
    return hMem;
}

struct ClipboardCase {
    const char* label;
    std::string_view bytes;
    const char* text;
};

class ClipboardText : public ::testing::TestWithParam<ClipboardCase> {};

// CF_TEXT's bytes as the toolkit's clipboard takes them: up to the first NUL or the block's
// end, CR LF as LF, a lone CR kept.
TEST_P(ClipboardText, TheToolkitsClipboardGetsTheText) {
    const ClipboardCase& c = GetParam();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    HGLOBAL hMem = TextBlock(c.bytes);
    EXPECT_EQ(SetClipboardData(CF_TEXT, hMem), hMem);
    // The block was the clipboard's to free.
    EXPECT_EQ(GlobalSize(hMem), 0u);
    EXPECT_EQ(GlobalFree(hMem), hMem);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.text);
}

using namespace std::string_view_literals;
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardText,
    ::testing::Values(ClipboardCase{"Lines", "a\tb\r\nc\r\n"sv, "a\tb\nc\n"},
                      ClipboardCase{"UpToTheNul", "one\r\n\0two"sv, "one\n"},
                      ClipboardCase{"WithoutANul", "end"sv, "end"},
                      ClipboardCase{"LoneCarriageReturns", "a\rb\r"sv, "a\rb\r"},
                      ClipboardCase{"CarriageReturnBeforeTheNul", "a\r\0\n"sv, "a\r"}),
    [](const auto& info) { return std::string(info.param.label); });

// The calls fail out of turn, and a block they refuse stays the caller's.
TEST(ClipboardCalls, FailOutOfTurnAndLeaveTheBlockToTheCaller) {
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    HGLOBAL hMem = TextBlock("text");
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, hMem), nullptr);
    EXPECT_FALSE(CloseClipboard());
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_EQ(SetClipboardData(CF_TEXT + 1, hMem), nullptr);
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "kept");
    EXPECT_EQ(GlobalSize(hMem), 4u);
    EXPECT_EQ(GlobalFree(hMem), nullptr);
    EXPECT_EQ(GlobalLock(hMem), nullptr);
}

} // namespace
