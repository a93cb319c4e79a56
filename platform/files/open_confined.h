#pragma once

// Opening a path relative to a folder with limits on how the system resolves it, where the
// system can enforce them: the one way the walker learns whether a name leads onto another
// mount, and the only way the read-ahead's workers open a folder.

// What the system refuses while it resolves the path.
enum class Confinement {
    SameMount, // any step of the path leading onto another mount: EXDEV
    Beneath,   // leaving the folder, following any link, or any change of mount
};

// Opens path relative to dirfd with flags, as openat does, within confinement. Returns the new
// descriptor, which the caller owns, or -1 with errno set as openat sets it, EXDEV or ELOOP for
// what the confinement refuses, and ENOSYS when the system cannot confine an open at
// all (it lacks the call, or a sandbox refuses it): ConfinedOpenRefused is true from then on.
// Safe to call from any thread.
int OpenConfined(int dirfd, const char* path, int flags, Confinement confinement);

// Whether the system refuses confined opens: known from an earlier refusal, or else found by
// trying one, of "." in dirfd, which costs one call.
bool ConfinedOpenRefused(int dirfd);
