#pragma once

// The report: the same start-up and the same summary dialog, on a display no one sees, with
// the figures printed once the scan is done. Each line is a field's name, one tab and the text
// exactly as the window shows it, bytes unchanged:
//   name top_files top_k subfolders sub_files sub_k total_files total_k caption
// Message boxes the program would show go to standard error instead of waiting for a click: the
// display no one sees sends them there.
//
// Unlike the window, the report tells a script what went wrong, on standard error and in its
// exit status:
//   0  the figures were printed, and the folder could be listed (an empty folder is no error);
//   1  the folder itself could not be listed ("cobbleby-report: FOLDER: reason", after the
//      figures, which are then those of nothing), or the figures could not be written
//      ("cobbleby-report: write error: reason"). A reader that has gone away (a closed pipe)
//      ends the report with no message; or memory ran out and stopped the scan ("Out of
//      memory." on standard error, after the figures shown when it stopped).

#include "app/summary_app.h"
#include "ui/summary_dialog.h"

// The summary dialog of the report, which prints its figures and closes once its scan is done,
// or once a step of it has failed and so stopped it (memory ran out: the framework says so, and
// the exit code is 1).
class CReportDialog : public CSummaryDialog {
public:
    CReportDialog();

    int m_nExitCode;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Print();
    void CheckFolder();
};

// The report's name in its messages.
extern const char g_szReportName[];

class CReportApp : public CSummaryApp {
public:
    CReportApp();
    ~CReportApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Whether the report has a standard output to print to; when it has none, says so on
    // standard error. Asked before start-up, which may put something else in its place.
    static BOOL HasStandardOutput();

protected:
    int m_nExitCode;
};
