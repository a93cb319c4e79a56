#include "app/report_app.h"

#include <cstdio>

#include "scan/tallies.h"
#include "ui/summary_dialog.h"

namespace {

void PrintField(const char* pszName, const CString& strText) {
    std::fputs(pszName, stdout);
    std::fputc('\t', stdout);
    std::fwrite(static_cast<const char*>(strText), 1, static_cast<size_t>(strText.GetLength()),
                stdout);
    std::fputc('\n', stdout);
}

} // namespace

// The summary dialog, which prints its figures and closes once its scan is done.
class CReportDialog : public CSummaryDialog {
protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        BOOL bDone = wParam == ID_SCAN_NEXT && g_posNextSubfolder == nullptr;
        BOOL bResult = CSummaryDialog::OnCommand(wParam, lParam);
        if (bDone) {
            Print();
            EndDialog(IDOK);
        }
        return bResult;
    }

private:
    void Print() {
        CString strCaption;
        GetWindowTextA(strCaption);
        PrintField("name", m_strName);
        PrintField("top_files", m_strTopFiles);
        PrintField("top_k", m_strTopSize);
        PrintField("subfolders", m_strSubfolderCount);
        PrintField("sub_files", m_strSubFiles);
        PrintField("sub_k", m_strSubSize);
        PrintField("total_files", m_strTotalFiles);
        PrintField("total_k", m_strTotalSize);
        PrintField("caption", strCaption);
        std::fflush(stdout);
    }
};

CReportApp::CReportApp() {}

CReportApp::~CReportApp() {}

BOOL CReportApp::InitInstance() {
    Enable3dControlsStatic();
    CReportDialog dlg;
    return RunSummaryDialog(dlg);
}
