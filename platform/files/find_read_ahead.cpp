/*
 * Forwards the callers' read-ahead controls to the instance FindStatics hands out, making those
 * statics if need be.
 */
#include "platform/files/find_read_ahead.h"

#include <new>

#include "platform/files/find_statics.h"
#include "platform/files/folder_open.h"
#include "platform/files/read_ahead.h"

namespace {

ReadAhead& Ahead() {
    return FindStatics::Get().readAhead();
}

} // namespace

void SetFindReadAheadWorkers(int count) {
    Ahead().SetWorkers(count);
}

void SetFindReadAheadExamineTogether(bool always) {
    Ahead().SetAlwaysExamineTogether(always);
}

void FindStopReadAhead() {
    Ahead().Stop();
    // No descriptor is -1, so none is spared as in use.
    ReleaseKeptDescriptor(-1);
}

int FindReadAheadThreadCount() {
    return Ahead().RunningThreads();
}

void FindReadAheadAtStart(std::string_view folder) {
    try {
        Ahead().BeginEarly(OpenPath(folder));
    } catch (const std::bad_alloc&) {
    }
}

ReadAhead* FindReadAheadToShare() {
    return &Ahead();
}

void FindShareReadAhead(ReadAhead* shared) {
    // Bypasses Ahead(), which would make the statics, and through them call ReadAhead::Instance,
    // before the shared one is set.
    ReadAhead::Share(shared);
}
