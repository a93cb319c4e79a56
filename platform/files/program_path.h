#pragma once

// The path of the running program's own executable file, as the system knows it.

#include <cstddef>
#include <span>

// Writes the path into buffer, without a NUL, and returns its length; 0 when the system does
// not say or the path does not fit. Allocates nothing, so that it serves a start-up short of
// memory.
std::size_t ProgramPath(std::span<char> buffer);
