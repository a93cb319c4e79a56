#pragma once

// The stack the program runs on. A walk keeps one level on the stack per folder of depth, and
// the deepest walk a path can name has a level per two bytes of the longest path (a folder of
// one letter and its separator); kProgramStackBytes holds that many levels, each with room
// for a build with sanitizers, and the toolkit's own use besides.

#include <cstddef>
#include <cstdint>

constexpr std::size_t kDeepestWalkLevels = 4096 / 2;
constexpr std::size_t kStackPerWalkLevel = 2 * 1024;
constexpr std::size_t kToolkitStackBytes = 4 * 1024 * 1024;
constexpr std::size_t kProgramStackBytes =
    kDeepestWalkLevels * kStackPerWalkLevel + kToolkitStackBytes;

// Raises the soft limit on the stack to the hard limit or to kProgramStackBytes, whichever is
// lower, when it is below both. Returns the soft limit the process had before (UINT64_MAX for
// no limit), which is what its main thread's stack was made with; a failure leaves the limit
// as it was.
std::uint64_t RaiseStackLimit();
