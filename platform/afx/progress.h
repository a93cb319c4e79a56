#pragma once

// CProgressCtrl: the wrapper of a progress bar control (class "msctls_progress32"). The program
// drives it with the PBM_ messages through SendMessageA; the control keeps the state (see
// progress_state.h).

#include "platform/afx/wnd.h"

class CProgressCtrl : public CWnd {};
