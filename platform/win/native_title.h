#pragma once

// An empty caption on the window system. Qt's X11 support names a window whose title is empty
// after the application ("cobbleby"); a caption the program sets empty is shown empty instead.

class QWidget;

// Empties the title properties (_NET_WM_NAME and WM_NAME) of the native window of window, a
// top-level widget whose title Qt has just been given as empty. Does nothing where the window
// system is not X11 or the native window has not been made yet; Qt gives a new native window
// its title when it makes it, so a caller calls this again once the window is made.
void EmptyNativeTitle(const QWidget& window);
