#pragma once

// Opening a name in a directory while telling whether it leads onto another mount.
//
// Directories on one mount form a tree, so a walk can only come back to a folder it is inside
// by entering a mount (a bind mount of an ancestor onto a descendant). Knowing that a folder
// lies on its parent's mount lets the find service skip the identity check there.

// What is known of the opened name's mount.
enum class MountCrossing {
    None,    // it is on the same mount as dirfd
    Crossed, // it is the root of another mount
    Unknown, // the system cannot say (it has no openat2, or refuses it)
};

// Opens name relative to dirfd with flags, as openat does, and sets crossing. Returns the new
// descriptor, which the caller owns, or -1 with errno set as openat sets it.
int OpenAtTellingMount(int dirfd, const char* name, int flags, MountCrossing& crossing);
