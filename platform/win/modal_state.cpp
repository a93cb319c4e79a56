#include "platform/win/modal_state.h"

#include <algorithm>
#include <vector>

namespace {

struct EndMark {
    HWND dialog;
    LRESULT result;
};

// The dialogs with a modal run, innermost last.
std::vector<HWND> g_runs;
// The dialogs EndDialog has ended, with their results, until their windows go.
std::vector<EndMark> g_ends;
int g_waiting = 0;

const EndMark* FindEnd(HWND dialog) {
    auto it = std::find_if(g_ends.begin(), g_ends.end(),
                           [dialog](const EndMark& mark) { return mark.dialog == dialog; });
    return it == g_ends.end() ? nullptr : &*it;
}

} // namespace

ModalRun::ModalRun(HWND dialog) : m_dialog(dialog) {
    g_runs.push_back(dialog);
    // Room for every running dialog's end mark, so that ending a run never allocates: a
    // dialog that could not be ended for want of memory would run on for ever.
    g_ends.reserve(g_ends.size() + g_runs.size());
}

ModalRun::~ModalRun() {
    g_runs.pop_back();
}

bool ModalRun::Ended() const {
    return FindEnd(m_dialog) != nullptr;
}

LRESULT ModalRun::Result() const {
    const EndMark* mark = FindEnd(m_dialog);
    return mark ? mark->result : -1;
}

void MarkModalRunEnded(HWND dialog, LRESULT result) {
    ForgetModalRuns(dialog);
    g_ends.push_back({dialog, result});
}

void ForgetModalRuns(HWND dialog) {
    std::erase_if(g_ends, [dialog](const EndMark& mark) { return mark.dialog == dialog; });
}

HWND InnermostModalDialog() {
    return g_runs.empty() ? nullptr : g_runs.back();
}

bool ModalLoopIsWaiting() {
    return g_waiting > 0;
}

ModalWait::ModalWait() {
    ++g_waiting;
}

ModalWait::~ModalWait() {
    --g_waiting;
}
