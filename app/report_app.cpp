#include "app/report_app.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/last_error.h"
#include "platform/files/std_handle.h"
#include "scan/tallies.h"
#include "scan/walker.h"
#include "ui/summary_dialog.h"

const char g_szReportName[] = "cobbleby-report";

namespace {

// Whether the last folder probed yielded an entry.
BOOL g_bListed = FALSE;

void NoteListed(const WIN32_FIND_DATAA*, LPCSTR) {
    g_bListed = TRUE;
}

struct ErrorText {
    DWORD dwCode;
    const char* pszText;
};

// The reasons a folder cannot be listed, in the words the system's own tools use.
const ErrorText kErrorTexts[] = {
    {ERROR_FILE_NOT_FOUND, "No such file or directory"},
    {ERROR_PATH_NOT_FOUND, "No such file or directory"},
    {ERROR_DIRECTORY, "Not a directory"},
    {ERROR_ACCESS_DENIED, "Permission denied"},
    {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
    {ERROR_NOT_ENOUGH_MEMORY, "Cannot allocate memory"},
    {ERROR_FILENAME_EXCED_RANGE, "File name too long"},
    {ERROR_CANT_RESOLVE_FILENAME, "Too many levels of symbolic links"},
};

const char* ErrorTextOf(DWORD dwCode) {
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.dwCode == dwCode)
            return entry.pszText;
    }
    return "cannot be read";
}

void PrintField(const char* pszName, const CString& strText) {
    std::fputs(pszName, stdout);
    std::fputc('\t', stdout);
    std::fwrite(static_cast<const char*>(strText), 1, static_cast<size_t>(strText.GetLength()),
                stdout);
    std::fputc('\n', stdout);
}

// The exit status for output that could not be written, with its message. A reader that has
// gone away wants nothing more, not even a message.
int WriteFailure(int nError) {
    if (nError != EPIPE)
        std::fprintf(stderr, "%s: write error: %s\n", g_szReportName, std::strerror(nError));
    return 1;
}

} // namespace

CReportDialog::CReportDialog() : m_nExitCode(0) {}

BOOL CReportDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    BOOL bScan = wParam == ID_SCAN_TOP || wParam == ID_SCAN_NEXT;
    BOOL bDone = wParam == ID_SCAN_NEXT && g_posNextSubfolder == nullptr;
    BOOL bResult;
    try {
        bResult = CSummaryDialog::OnCommand(wParam, lParam);
    } catch (...) {
        // A step posts the next one as the last thing it does that can fail, so a step that
        // fails has stopped the scan: the report prints what the window shows then, and ends,
        // while the framework says why.
        if (bScan) {
            m_nExitCode = 1;
            EndDialog(IDOK);
            Print();
        }
        throw;
    }
    if (bDone) {
        // The dialog is ended before anything is printed, so that the report ends even when
        // memory runs out while it prints.
        EndDialog(IDOK);
        try {
            Print();
            CheckFolder();
        } catch (...) {
            m_nExitCode = 1;
            throw;
        }
    }
    return bResult;
}

void CReportDialog::Print() {
    VisitFields(PrintField);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        m_nExitCode = WriteFailure(errno);
}

// A folder that showed any file or subfolder was listed. One that showed none is either
// empty or could not be listed at all. Listing it again through the same path the walk used
// tells the two apart: a folder that can be listed shows its "." entry, or, where it has none
// (a drive's root), fails as a folder with nothing in it does.
void CReportDialog::CheckFolder() {
    if (m_strTopFiles != "0" || m_strSubfolderCount != "0")
        return;
    g_bListed = FALSE;
    // A path too long for the walk never reaches the find service.
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    WalkFolder(m_strPath, "*", NoteListed, nullptr, WALK_FILES);
    if (g_bListed || GetLastError() == ERROR_FILE_NOT_FOUND)
        return;
    LPCSTR pszFolder = m_strPath.IsEmpty() ? "." : static_cast<LPCSTR>(m_strPath);
    std::fprintf(stderr, "%s: %s: %s\n", g_szReportName, pszFolder, ErrorTextOf(GetLastError()));
    m_nExitCode = 1;
}

CReportApp::CReportApp() : m_nExitCode(0) {}

CReportApp::~CReportApp() {}

BOOL CReportApp::InitInstance() {
    Enable3dControlsStatic();
    CReportDialog dlg;
    BOOL bResult = RunSummaryDialog(dlg);
    m_nExitCode = dlg.m_nExitCode;
    return bResult;
}

int CReportApp::ExitInstance() {
    return m_nExitCode;
}

BOOL CReportApp::HasStandardOutput() {
    if (GetStdHandle(STD_OUTPUT_HANDLE) != INVALID_HANDLE_VALUE)
        return TRUE;
    WriteFailure(EBADF);
    return FALSE;
}
