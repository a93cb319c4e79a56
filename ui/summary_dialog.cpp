#include "ui/summary_dialog.h"

#include "platform/afx/ddx.h"
#include "platform/afx/menu.h"
#include "platform/afx/paintdc.h"
#include "platform/afx/resource_handle.h"
#include "platform/win/icons.h"
#include "platform/win/resstring.h"
#include "res/resource.h"
#include "ui/about_dialog.h"
#include "ui/display_name.h"

BEGIN_MESSAGE_MAP(CSummaryDialog, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_ABOUT, OnAbout)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
END_MESSAGE_MAP()

CSummaryDialog::CSummaryDialog(CWnd* pParent) : CDialog(IDD_SUMMARY, pParent) {
    m_strSubFiles = "";
    m_strSubfolderCount = "";
    m_strSubSize = "";
    m_strTopFiles = "";
    m_strTopSize = "";
    m_strName = "";
    m_strTotalFiles = "";
    m_strTotalSize = "";
    m_hIcon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_APP));
}

// The icon belongs to the program's module and is not released here.
CSummaryDialog::~CSummaryDialog() {}

void CSummaryDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
    DDX_Text(pDX, IDC_SUB_FILES, m_strSubFiles);
    // Each length check stands directly after the exchange of the same control, as it applies to
    // the control last exchanged.
    DDV_MaxChars(pDX, m_strSubFiles, 17);
    DDX_Text(pDX, IDC_SUBFOLDER_COUNT, m_strSubfolderCount);
    DDV_MaxChars(pDX, m_strSubfolderCount, 17);
    DDX_Text(pDX, IDC_SUB_SIZE, m_strSubSize);
    DDV_MaxChars(pDX, m_strSubSize, 17);
    DDX_Text(pDX, IDC_TOP_FILES, m_strTopFiles);
    DDV_MaxChars(pDX, m_strTopFiles, 17);
    DDX_Text(pDX, IDC_TOP_SIZE, m_strTopSize);
    DDV_MaxChars(pDX, m_strTopSize, 17);
    DDX_Text(pDX, IDC_FOLDER_NAME, m_strName);
    DDX_Text(pDX, IDC_TOTAL_FILES, m_strTotalFiles);
    DDV_MaxChars(pDX, m_strTotalFiles, 17);
    DDX_Text(pDX, IDC_TOTAL_SIZE, m_strTotalSize);
    DDV_MaxChars(pDX, m_strTotalSize, 17);
}

BOOL CSummaryDialog::OnInitDialog() {
    // Comes first because the base runs the first data exchange, which binds m_progress to its
    // control before messages are sent to it below.
    CDialog::OnInitDialog();

    char szAboutEntry[256];
    LoadStringA(AfxGetResourceHandle(), IDS_ABOUT_ENTRY, szAboutEntry, sizeof szAboutEntry);
    // With an empty text the system menu stays as it is.
    if (szAboutEntry[0] != '\0') {
        // FALSE gives this window's own copy of the menu, so the added entry appears nowhere else.
        CMenu* pSysMenu = GetSystemMenu(FALSE);
        if (pSysMenu != nullptr) {
            pSysMenu->AppendMenuA(MF_SEPARATOR);
            pSysMenu->AppendMenuA(MF_STRING, IDM_ABOUT_ENTRY, szAboutEntry);
        }
    }

    SendMessageA(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageA(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    m_progress.SendMessageA(PBM_SETPOS, 0, 0);

    m_strSubFiles.Empty();
    m_strSubfolderCount.Empty();
    m_strSubSize.Empty();
    m_strTopFiles.Empty();
    m_strTopSize.Empty();
    m_strTotalFiles.Empty();
    m_strTotalSize.Empty();

    m_strName = DisplayNameOf(m_strPath);

    UpdateData(FALSE);
    SetWindowTextA("Scanning....");
    // Posted so that initialisation finishes and the window can appear before the first walk
    // begins.
    PostMessageA(WM_COMMAND, ID_SCAN_TOP, 0);
    return TRUE;
}

void CSummaryDialog::OnSysCommand(UINT nID, LPARAM lParam) {
    // The system uses the low four bits of nID itself, so they are masked off: 0xF012 compares as
    // 0xF010. IDM_ABOUT_ENTRY must therefore have those bits zero.
    if ((nID & 0xFFF0) == IDM_ABOUT_ENTRY)
        OnAbout();
    else
        CDialog::OnSysCommand(nID, lParam);
}

// The window has no minimise box; should it be minimised all the same, it draws its icon in
// the middle of its client area.
void CSummaryDialog::OnPaint() {
    if (IsIconic()) {
        // Constructing the paint object marks the area as painted; without it WM_PAINT would keep
        // coming. The other branch leaves this to the base.
        CPaintDC dc(this);
        SendMessageA(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        int cxIcon = GetSystemMetrics(SM_CXICON);
        int cyIcon = GetSystemMetrics(SM_CYICON);
        RECT rect;
        GetClientRect(&rect);
        // The added 1 rounds an odd gap up: a 32-pixel icon in a width of 37 starts at 3, in 36 at
        // 2.
        int x = (rect.right - rect.left - cxIcon + 1) / 2;
        int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

// Supplies the picture shown while the minimised window is dragged.
HCURSOR CSummaryDialog::OnQueryDragIcon() {
    return m_hIcon;
}

void CSummaryDialog::OnAbout() {
    CAboutDialog dlgAbout;
    // Returns only when the box closes. Its message loop still delivers posted scan steps, so the
    // scan goes on behind it.
    dlgAbout.DoModal();
}
