#pragma once

// The report: the same start-up and the same summary dialog, on a display no one sees, with
// the figures printed once the scan is done. Each line is a field's name, one tab and the text
// exactly as the window shows it, bytes unchanged:
//   name top_files top_k subfolders sub_files sub_k total_files total_k caption
// Message boxes the program would show go to standard error instead of waiting for a click: the
// display no one sees sends them there.

#include "app/summary_app.h"

class CReportApp : public CSummaryApp {
public:
    CReportApp();
    ~CReportApp() override;

    BOOL InitInstance() override;
};
