// cobbleby-report: the figures of the summary window, printed for scripts.

#include "app/report_app.h"
#include "platform/afx/winmain.h"

CReportApp theApp;

int ProgramMain(int argc, char** argv) {
    if (!CReportApp::HasStandardOutput())
        return 1;
    return AfxWinMain(argc, argv, "offscreen");
}
