#pragma once

// What the toolkit says, and what the program makes of it. Installed once by the start-up:
//   - While the toolkit starts, its notes are held back. When it cannot start (no display, a
//     display that names nothing, too little memory to load its platform, no platform), the
//     program ends with one line saying what is missing, such as `cobbleby: cannot open
//     display ":93"`, and status 1, instead of the toolkit's abort; when it starts, the notes
//     held back are passed on.
//   - A toolkit thread that cannot be started would leave the toolkit waiting for it without
//     end (a paint shared out among helper threads waits for all of them), so the program
//     ends then with "Out of memory." (start_failure.h).
//   - On a display no one sees (quiet), only the toolkit's real failures are passed on; its
//     notes about that display (no runtime folder, no raising of windows) say nothing about
//     the program.
// Everything else goes where the toolkit would have sent it.

class ToolkitStart {
public:
    // Installs the handling, which stays for the rest of the process, and holds back the
    // toolkit's notes until the start ends (Started, or the end of this object).
    explicit ToolkitStart(bool quiet);
    ~ToolkitStart();
    ToolkitStart(const ToolkitStart&) = delete;
    ToolkitStart& operator=(const ToolkitStart&) = delete;

    // The toolkit has started: the notes held back are passed on, and from now on every note
    // goes on at once.
    void Started();
};
