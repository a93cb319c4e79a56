#pragma once

// The summary window: the program's main window, a modal dialog (template IDD_SUMMARY) that
// shows the folder's name and seven figures, a progress bar, OK and About... . Its
// initialisation posts ID_SCAN_TOP to itself; its command handler is the staged scan, which
// walks the folder's own level, then one immediate subfolder per ID_SCAN_NEXT, filling the
// figures as it goes, and ends by showing the totals and setting the caption to the path.

#include "platform/afx/dialog.h"
#include "platform/afx/progress.h"

// A visitor of the window's fields: a field's name and its text exactly as the window shows it.
typedef void (*FieldVisitor)(LPCSTR pszName, const CString& strText);

// The two commands of the staged scan. They share their numbers with the name label and the
// progress bar, which never send commands.
#define ID_SCAN_TOP 1000
#define ID_SCAN_NEXT 1001

class CSummaryDialog : public CDialog {
public:
    explicit CSummaryDialog(CWnd* pParent = nullptr);
    ~CSummaryDialog() override;

    CString m_strPath; // the folder, exactly as start-up gives it
    CProgressCtrl m_progress;
    CString m_strSubFiles;
    CString m_strSubfolderCount;
    CString m_strSubSize;
    CString m_strTopFiles;
    CString m_strTopSize;
    CString m_strName;
    CString m_strTotalFiles;
    CString m_strTotalSize;
    HICON m_hIcon;

    // Visits the nine fields that the report prints and Ctrl+C copies, in this order: name,
    // top_files, top_k, subfolders, sub_files, sub_k, total_files, total_k (the totals with
    // their trailing blank) and caption, at whatever moment of the scan it is called.
    void VisitFields(FieldVisitor pfnVisit) const;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnAbout();
    void OnEditCopy();

    DECLARE_MESSAGE_MAP()

private:
    void ScanTop();
    void ScanNext();
};
