// cobbleby: the summary window on the folder its command line names.

#include "app/summary_app.h"
#include "platform/afx/winmain.h"

CSummaryApp theApp;

int ProgramMain(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
