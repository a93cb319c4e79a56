#pragma once

// Whether the program runs unseen: its dialogs are never shown and its message boxes go to
// standard error. The start-up sets it for the "offscreen" display; it holds for the whole run.

void SetRunUnseen(bool unseen);
bool RunsUnseen();
