#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no descriptor the
// program opens later (the display connection, a folder) becomes standard input, output or
// error, where a library's note or a printed figure would be written into it. The programs'
// executables do this before anything else runs, libraries' start-up included
// (standard_streams_at_start.cpp); calling it again does nothing. A descriptor that cannot be
// opened (no /dev/null) stays closed.
void OpenClosedStandardStreams();

// Whether descriptor fd (0, 1 or 2) was closed when the process started, before
// OpenClosedStandardStreams put /dev/null in its place: the stream the process was started
// without is still missing to whoever asks for it.
bool StartedWithoutStandardStream(int fd);

// The descriptors found closed so far, one bit each (1 << fd): what the executable hands on to
// the program proper it loads, whose own copy of this record saw them open already.
unsigned StandardStreamsClosedAtStart();

// Adds closed (bits as StandardStreamsClosedAtStart gives them; others are ignored) to the
// descriptors counted as closed at start.
void NoteStandardStreamsClosedAtStart(unsigned closed);
