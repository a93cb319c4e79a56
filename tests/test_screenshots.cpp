// Writes what the summary window shows at Done (and part-way through its scan) and what the
// About box shows, as PNG files in the build folder's screenshots/ folder, for a person to
// look at.

#include <QDir>
#include <QPixmap>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

#include "fixture.h"
#include "ui_harness.h"

#ifndef COBBLEBY_SCREENSHOT_DIR
#define COBBLEBY_SCREENSHOT_DIR "screenshots"
#endif

namespace {

// A folder named as a person would name it, holding a few files and subfolders of ordinary
// sizes.
void MakeLetters(const TempTree& tree) {
    tree.File("Letters/cover.txt", 3 * 1024);
    tree.File("Letters/notes.txt", 9 * 1024 + 300);
    tree.File("Letters/draft.doc", 41 * 1024);
    const char* years[] = {"2019", "2020", "2021", "2022", "2023", "2024", "2025"};
    int n = 0;
    for (const char* year : years) {
        for (int i = 0; i < 9 + n; ++i)
            tree.File(std::string("Letters/") + year + "/letter" + std::to_string(i) + ".doc",
                      (37 + 11 * i + 5 * n) * 1024);
        ++n;
    }
    tree.File("Letters/2025/scans/scan.pdf", 123LL * 1024 * 1024);
}

class ScreenshotTest : public SummaryTest {
protected:
    void SetUp() override {
        SummaryTest::SetUp();
        QDir().mkpath(COBBLEBY_SCREENSHOT_DIR);
        m_cwd.emplace(m_tree.str());
        ASSERT_TRUE(m_cwd->Entered());
    }
    void TearDown() override {
        m_cwd.reset();
        SummaryTest::TearDown();
    }
    TempTree m_tree;
    std::optional<CurrentDirectoryScope> m_cwd;
};

TEST_F(ScreenshotTest, SummaryAtDoneAndAboutBox) {
    MakeLetters(m_tree);
    QString summaryFile = QStringLiteral(COBBLEBY_SCREENSHOT_DIR "/summary.png");
    QString aboutFile = QStringLiteral(COBBLEBY_SCREENSHOT_DIR "/about.png");
    QFile::remove(summaryFile);
    QFile::remove(aboutFile);
    m_nestedHook = [&](HWND hBox) {
        if (IsWindowVisible(hBox)) {
            EXPECT_TRUE(WidgetOf(hBox)->grab().save(aboutFile));
            CloseBy(hBox, Closer::Esc);
        }
    };
    m_bAutoClose = false;
    bool bAboutDone = false;
    Shown done;
    Run("Letters", [&](HWND hDlg, int nTurn) {
        if (nTurn == 4) {
            QApplication::processEvents();
            EXPECT_TRUE(WidgetOf(hDlg)->grab().save(
                QStringLiteral(COBBLEBY_SCREENSHOT_DIR "/summary-scanning.png")));
        }
        if (!ThreadMessageQueue().IsEmpty())
            return false;
        if (!bAboutDone) {
            done = ShownBy(hDlg);
            QApplication::processEvents();
            EXPECT_TRUE(WidgetOf(hDlg)->grab().save(summaryFile));
            bAboutDone = true;
            static_cast<QAbstractButton*>(WidgetOf(GetDlgItem(hDlg, IDC_ABOUT)))->click();
            return false;
        }
        return true;
    });
    EXPECT_EQ(done.caption, "Letters");
    EXPECT_EQ(done.subCount, "7");
    EXPECT_TRUE(QFile::exists(summaryFile));
    EXPECT_TRUE(QFile::exists(aboutFile));
}

} // namespace
