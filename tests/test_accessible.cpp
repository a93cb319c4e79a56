// What assistive technology reads of the summary window, through Qt's accessibility
// interface: each figure and the progress bar have a name and a description that say what
// they stand for, and the figures' values are what the window shows.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <gtest/gtest.h>

#include "fixture.h"
#include "ui_harness.h"

namespace {

struct AccessibleCase {
    int id;
    const char* name;
    const char* description;
};

// Every figure, then the progress bar.
const AccessibleCase kCases[] = {
    {IDC_TOP_FILES, "Files directly in the folder",
     "The number of files directly in the folder, not in its subfolders"},
    {IDC_TOP_SIZE, "Size of the files directly in the folder in K",
     "The size of the files directly in the folder, in K of 1,024 bytes"},
    {IDC_SUBFOLDER_COUNT, "Subfolders", "The number of the folder's immediate subfolders"},
    {IDC_SUB_FILES, "Files in the subfolders",
     "The number of files in all the subfolders and the folders within them"},
    {IDC_SUB_SIZE, "Size of the subfolders in K",
     "The size of the files in all the subfolders, in K of 1,024 bytes"},
    {IDC_TOTAL_FILES, "Total files", "The number of files in the folder and all its subfolders"},
    {IDC_TOTAL_SIZE, "Total size in K",
     "The size of all the files in the folder and its subfolders, in K of 1,024 bytes"},
    {IDC_PROGRESS, "Subfolders counted",
     "How many of the folder's immediate subfolders have been counted so far"},
};

QAccessibleInterface* AccessibleOf(HWND hDlg, int nId) {
    return QAccessible::queryAccessibleInterface(WidgetOf(GetDlgItem(hDlg, nId)));
}

class AccessibleTest : public SummaryTest {};

TEST_F(AccessibleTest, FiguresAndTheBarSayWhatTheyStandFor) {
    TempTree t;
    MakeTypicalTree(t);
    bool bChecked = false;
    Run(t.str(), [&](HWND hDlg, int nTurn) {
        // Mid-scan, with the bar shown: after the top folder's own step.
        if (nTurn != 1)
            return nTurn > 1 && ThreadMessageQueue().IsEmpty();
        bChecked = true;
        for (const AccessibleCase& c : kCases) {
            QAccessibleInterface* pIface = AccessibleOf(hDlg, c.id);
            if (pIface == nullptr) {
                ADD_FAILURE() << c.name << ": no accessible interface";
                continue;
            }
            EXPECT_EQ(pIface->text(QAccessible::Name).toStdString(), c.name);
            EXPECT_EQ(pIface->text(QAccessible::Description).toStdString(), c.description)
                << c.name;
        }
        QAccessibleInterface* pBar = AccessibleOf(hDlg, IDC_PROGRESS);
        EXPECT_EQ(pBar->role(), QAccessible::ProgressBar);
        if (pBar->valueInterface() == nullptr) {
            ADD_FAILURE() << "the bar has no value";
            return false;
        }
        EXPECT_EQ(pBar->valueInterface()->currentValue().toInt(), 1);
        EXPECT_EQ(pBar->valueInterface()->maximumValue().toInt(), 3);
        return false;
    });
    EXPECT_TRUE(bChecked);
}

// The names change nothing that is shown; each figure still reads its value, as its value and
// as its text, and the folder's name label and the headings read as their own texts.
TEST_F(AccessibleTest, FiguresStillReadWhatTheyShow) {
    TempTree t;
    MakeTypicalTree(t);
    Run(t.str(), [&](HWND hDlg, int) {
        if (!ThreadMessageQueue().IsEmpty())
            return false;
        Shown s = ShownBy(hDlg);
        const std::pair<int, std::string> kShown[] = {
            {IDC_TOP_FILES, "2"},   {IDC_TOP_SIZE, "3"}, {IDC_SUBFOLDER_COUNT, "2"},
            {IDC_SUB_FILES, "3"},   {IDC_SUB_SIZE, "6"}, {IDC_TOTAL_FILES, "5 "},
            {IDC_TOTAL_SIZE, "9 "},
        };
        for (const auto& [nId, strText] : kShown) {
            EXPECT_EQ(ItemText(hDlg, nId), strText) << nId;
            auto* pLabel = qobject_cast<QLabel*>(WidgetOf(GetDlgItem(hDlg, nId)));
            EXPECT_EQ(pLabel->text().toStdString(), strText) << nId;
            QAccessibleInterface* pIface = AccessibleOf(hDlg, nId);
            EXPECT_EQ(pIface->role(), QAccessible::StaticText) << nId;
            EXPECT_EQ(pIface->text(QAccessible::Value).toStdString(), strText) << nId;
            QAccessibleTextInterface* pText = pIface->textInterface();
            EXPECT_TRUE(pText && pText->text(0, pText->characterCount()).toStdString() == strText)
                << nId;
        }
        QAccessibleInterface* pName = AccessibleOf(hDlg, IDC_FOLDER_NAME);
        EXPECT_EQ(pName->text(QAccessible::Name).toStdString(), s.name);
        EXPECT_EQ(pName->text(QAccessible::Description).toStdString(),
                  "The name of the folder being counted");
        return true;
    });
}

} // namespace
