#pragma once

// The state of a progress bar and the effect of each PBM_ message on it. The range is two
// unsigned 16-bit values; the position always lies within the range (an empty or reversed
// range holds the position at its minimum); PBM_STEPIT past the maximum starts again at the
// minimum. Every message returns what the platform's progress bar returns: the previous
// position, step or range.

#include "platform/base/wintypes.h"

class ProgressState {
public:
    // Applies one PBM_ message; a message that is not a progress message changes nothing and
    // returns 0.
    LRESULT Apply(UINT message, WPARAM wParam, LPARAM lParam);

    int Minimum() const { return m_nLower; }
    int Maximum() const { return m_nUpper; }
    int Position() const { return m_nPos; }
    int Step() const { return m_nStep; }

private:
    int Clamp(long long nPos) const;

    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    int m_nStep = 10;
};
