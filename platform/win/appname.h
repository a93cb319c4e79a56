#pragma once

// The program's name: the executable's file name without its extension. It captions the
// layer's own message boxes. When the executable cannot be found the name is "Cobbleby".

// The name, as a NUL-terminated byte string that lives for the whole process.
const char* AfxGetAppName();

// The name for an executable path: the part after the last '/', without the last '.' and what
// follows it (a name that begins with its only '.' keeps it).
const char* AppNameFromPath(const char* path, char* buffer, int size);
