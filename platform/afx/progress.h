#pragma once

// CProgressCtrl: the wrapper of a progress bar control (class "msctls_progress32"). Each call
// sends the matching PBM_ message; the control keeps the state (see progress_state.h).

#include "platform/afx/wnd.h"
#include "platform/base/winmsg.h"

class CProgressCtrl : public CWnd {
public:
    void SetRange(short nLower, short nUpper) {
        SendMessageA(PBM_SETRANGE, 0,
                     MAKELPARAM(static_cast<WORD>(nLower), static_cast<WORD>(nUpper)));
    }
    int SetPos(int nPos) { return static_cast<int>(SendMessageA(PBM_SETPOS, nPos, 0)); }
    int GetPos() { return static_cast<int>(SendMessageA(PBM_GETPOS, 0, 0)); }
    int SetStep(int nStep) { return static_cast<int>(SendMessageA(PBM_SETSTEP, nStep, 0)); }
    int StepIt() { return static_cast<int>(SendMessageA(PBM_STEPIT, 0, 0)); }
};
