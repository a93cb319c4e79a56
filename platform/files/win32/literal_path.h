#pragma once

// The path that reaches a search string's names as themselves: "\\?\" (or "\\?\UNC\" for a
// share) before the full path, which the system takes literally. Win32 would rewrite a name
// that ends in '.' or a blank, or that is a device name (CON, NUL, aux.txt), and so list or
// enter another entry than the one the walk found; through this path it does not.
//
// The path is made as the system makes a full path, but without touching a name: '/' stands
// for '\', a relative path is taken from the current directory, "C:rest" from drive C's and
// "\rest" from the current drive's root; empty names and "." drop out, and ".." takes off
// the name before it, never the root. A path already in "\\?\" or "\\.\" form is returned as
// it is. Empty when the current directory cannot be had, or the path names no root (a share
// without its name).

#include <string>
#include <string_view>

std::wstring LiteralSearchPath(std::wstring_view path);
