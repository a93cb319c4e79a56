#include "platform/win/progress_state.h"

#include <algorithm>

#include "platform/base/winmsg.h"

int ProgressState::Clamp(long long nPos) const {
    if (m_nUpper <= m_nLower)
        return m_nLower;
    return static_cast<int>(std::clamp<long long>(nPos, m_nLower, m_nUpper));
}

LRESULT ProgressState::Apply(UINT message, WPARAM wParam, LPARAM lParam) {
    int nPrevious = m_nPos;
    switch (message) {
    case PBM_SETRANGE: {
        LRESULT nOld = MAKELPARAM(static_cast<WORD>(m_nLower), static_cast<WORD>(m_nUpper));
        m_nLower = LOWORD(static_cast<std::uintptr_t>(lParam));
        m_nUpper = HIWORD(static_cast<std::uintptr_t>(lParam));
        m_nPos = Clamp(m_nPos);
        return nOld;
    }
    case PBM_SETPOS:
        m_nPos = Clamp(static_cast<int>(wParam));
        return nPrevious;
    case PBM_DELTAPOS:
        m_nPos = Clamp(static_cast<long long>(m_nPos) + static_cast<int>(wParam));
        return nPrevious;
    case PBM_SETSTEP: {
        int nOld = m_nStep;
        m_nStep = static_cast<int>(wParam);
        return nOld;
    }
    case PBM_STEPIT: {
        long long nNext = static_cast<long long>(m_nPos) + m_nStep;
        m_nPos = nNext > m_nUpper ? m_nLower : Clamp(nNext);
        return nPrevious;
    }
    case PBM_GETPOS:
        return m_nPos;
    default:
        return 0;
    }
}
