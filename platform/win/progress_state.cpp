/*
 * Holds a progress bar's range, position and step, and changes them as messages arrive, passing
 * new positions through Clamp.
 */
#include "platform/win/progress_state.h"

#include <algorithm>

#include "platform/base/winmsg.h"

int ProgressState::Clamp(long long pos) const {
    // std::clamp is undefined when its lower bound is above its upper, so a reversed range must
    // leave here.
    if (m_upper <= m_lower)
        return m_lower;
    return static_cast<int>(std::clamp<long long>(pos, m_lower, m_upper));
}

LRESULT ProgressState::Apply(UINT message, WPARAM wParam, LPARAM lParam) {
    int previous = m_pos;
    switch (message) {
    case PBM_SETRANGE: {
        LRESULT old = MAKELPARAM(static_cast<WORD>(m_lower), static_cast<WORD>(m_upper));
        m_lower = LOWORD(static_cast<std::uintptr_t>(lParam));
        m_upper = HIWORD(static_cast<std::uintptr_t>(lParam));
        m_pos = Clamp(m_pos);
        return old;
    }
    case PBM_SETPOS:
        m_pos = Clamp(static_cast<int>(wParam));
        return previous;
    case PBM_DELTAPOS:
        m_pos = Clamp(static_cast<long long>(m_pos) + static_cast<int>(wParam));
        return previous;
    case PBM_SETSTEP: {
        int old = m_step;
        m_step = static_cast<int>(wParam);
        return old;
    }
    case PBM_STEPIT: {
        long long next = static_cast<long long>(m_pos) + m_step;
        // With range 0 to 100 and step 10, 95 starts again at 0, but 90 stops at 100 first. A
        // negative step stops at the minimum.
        m_pos = next > m_upper ? m_lower : Clamp(next);
        return previous;
    }
    case PBM_GETPOS:
        return m_pos;
    default:
        return 0;
    }
}
