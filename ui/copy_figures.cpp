// Ctrl+C in the summary window: the nine fields, as the report prints them, go to the
// clipboard as text, one field a line, its name, a tab and its text. The lines end in CR LF, as
// clipboard text does on the system.

#include <cstring>

#include "ui/summary_dialog.h"

namespace {

// The text being made for the clipboard.
CString g_strCopyText;

void AppendField(LPCSTR pszName, const CString& strText) {
    g_strCopyText += pszName;
    g_strCopyText += '\t';
    g_strCopyText += strText;
    g_strCopyText += "\r\n";
}

} // namespace

void CSummaryDialog::VisitFields(FieldVisitor pfnVisit) const {
    CString strCaption;
    GetWindowTextA(strCaption);
    pfnVisit("name", m_strName);
    pfnVisit("top_files", m_strTopFiles);
    pfnVisit("top_k", m_strTopSize);
    pfnVisit("subfolders", m_strSubfolderCount);
    pfnVisit("sub_files", m_strSubFiles);
    pfnVisit("sub_k", m_strSubSize);
    pfnVisit("total_files", m_strTotalFiles);
    pfnVisit("total_k", m_strTotalSize);
    pfnVisit("caption", strCaption);
}

// A clipboard that another program holds open, or memory that is short, leaves the clipboard
// as it was or empty; nothing is reported.
void CSummaryDialog::OnEditCopy() {
    g_strCopyText.Empty();
    VisitFields(AppendField);
    if (OpenClipboard()) {
        EmptyClipboard();
        size_t nBytes = static_cast<size_t>(g_strCopyText.GetLength()) + 1;
        HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, nBytes);
        if (hText != nullptr) {
            LPSTR pszText = static_cast<LPSTR>(GlobalLock(hText));
            std::memcpy(pszText, static_cast<LPCSTR>(g_strCopyText), nBytes);
            GlobalUnlock(hText);
            if (SetClipboardData(CF_TEXT, hText) == nullptr)
                GlobalFree(hText);
        }
        CloseClipboard();
    }
    g_strCopyText.Empty();
}
