/*
 * Pairs BeginPaint with EndPaint; a null pWnd gives a null window.
 */
#include "platform/afx/paintdc.h"

#include "platform/afx/wnd.h"

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
    m_hDC = BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
    EndPaint(m_hWnd, &m_ps);
}
