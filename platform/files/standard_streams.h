#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no descriptor the
// program opens later (the display connection, a folder) becomes standard input, output or
// error, where a library's note or a printed figure would be written into it. The programs do
// this before anything else runs, libraries' start-up included; calling it again does nothing.
// A descriptor that cannot be opened (no /dev/null) stays closed.
void OpenClosedStandardStreams();

// Whether descriptor fd (0, 1 or 2) was closed when the process started, before
// OpenClosedStandardStreams put /dev/null in its place: the stream the process was started
// without is still missing to whoever asks for it.
bool StartedWithoutStandardStream(int fd);
