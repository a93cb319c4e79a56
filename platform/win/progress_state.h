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

    int Minimum() const { return m_lower; }
    int Maximum() const { return m_upper; }
    int Position() const { return m_pos; }
    int Step() const { return m_step; }

private:
    int Clamp(long long pos) const;

    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    int m_step = 10;
};
