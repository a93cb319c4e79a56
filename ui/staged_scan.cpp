// The staged scan: the summary dialog's command handler. ID_SCAN_TOP counts the folder's own
// files and queues its immediate subfolders; each ID_SCAN_NEXT walks one queued subfolder's
// whole tree and posts the next, until none is left and the totals are shown.

#include "platform/text/itoa.h"
#include "scan/tallies.h"
#include "scan/walker.h"
#include "ui/summary_dialog.h"

BOOL CSummaryDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (wParam == ID_SCAN_TOP)
        ScanTop();
    if (wParam == ID_SCAN_NEXT)
        ScanNext();
    return CDialog::OnCommand(wParam, lParam);
}

void CSummaryDialog::ScanTop() {
    char szBuffer[21];

    // The walk leaves its results in these globals, so they are cleared first.
    g_nFiles = 0;
    g_nBytes = 0;
    g_nSubfolders = 0;
    g_subfolderList.RemoveAll();

    WalkFolder(m_strPath, "*.*", CountFile, QueueSubfolder, WALK_SUBFOLDERS);

    // The top level counts as one step. With 4 subfolders the range is 0 to 5, the bar starts at
    // 1, and four steps fill it.
    m_progress.SendMessageA(PBM_SETRANGE, 0, MAKELPARAM(0, static_cast<WORD>(g_nSubfolders + 1)));
    m_progress.SendMessageA(PBM_SETPOS, 1, 0);
    m_progress.SendMessageA(PBM_SETSTEP, 1, 0);

    // Converted in place, so the total kept below is already in K, while later walks count in
    // bytes again.
    g_nBytes = BytesToK(g_nBytes);

    m_strTopFiles = _i64toa(g_nFiles, szBuffer, 10);
    m_strTopSize = _i64toa(g_nBytes, szBuffer, 10);
    m_strSubfolderCount = _i64toa(g_nSubfolders, szBuffer, 10);

    UpdateData(FALSE);

    g_nTotalK = g_nBytes;
    g_nTotalFiles = g_nFiles;

    g_posNextSubfolder = g_subfolderList.GetHeadPosition();

    // From here the counters gather the subfolders alone; the top level is kept in the totals.
    g_nFiles = 0;
    g_nBytes = 0;
    g_nSubfolders = 0;

    // Posted, not called, so the window can handle other messages between steps.
    PostMessageA(WM_COMMAND, ID_SCAN_NEXT, 0);
}

void CSummaryDialog::ScanNext() {
    char szBuffer[21];

    if (g_posNextSubfolder != nullptr) {
        POSITION pos = g_posNextSubfolder;
        const CString& strSubfolder = g_subfolderList.GetAt(pos);
        WalkFolder(strSubfolder, "*.*", CountFile, nullptr, WALK_RECURSIVE);
        m_progress.SendMessageA(PBM_STEPIT, 0, 0);
        // The message waits in the queue until this handler returns, by which time the position
        // has moved on.
        PostMessageA(WM_COMMAND, ID_SCAN_NEXT, 0);
        g_subfolderList.GetNext(pos);
        g_posNextSubfolder = pos;
    } else {
        m_progress.ShowWindow(SW_HIDE);
        // The subfolders' bytes are converted once, from their sum, before joining a total held in
        // K.
        g_nTotalK = AddToFigure(g_nTotalK, BytesToK(g_nBytes));
        g_nTotalFiles = AddToFigure(g_nTotalFiles, g_nFiles);
        m_strTotalFiles = _i64toa(g_nTotalFiles, szBuffer, 10);
        m_strTotalSize = _i64toa(g_nTotalK, szBuffer, 10);
        m_strTotalFiles += ' ';
        m_strTotalSize += ' ';
        SetWindowTextA(m_strPath);
    }

    // These figures run on across subfolders and are not reset for each. The last pass shows them
    // unchanged beside the totals.
    m_strSubFiles = _i64toa(g_nFiles, szBuffer, 10);
    m_strSubSize = _i64toa(BytesToK(g_nBytes), szBuffer, 10);
    UpdateData(FALSE);
}
