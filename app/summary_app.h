#pragma once

// The application object: takes the folder path from the command line, runs the summary
// dialog modally as the program's main window, and lets the program end when it closes.

#include "platform/afx/winapp.h"

class CSummaryDialog;

class CSummaryApp : public CWinApp {
public:
    CSummaryApp();
    ~CSummaryApp() override;

    // Runs the summary dialog on the command-line tail; returns FALSE, so that the program
    // ends when the dialog does.
    BOOL InitInstance() override;

protected:
    // Everything InitInstance does with its dialog once it is constructed.
    BOOL RunSummaryDialog(CSummaryDialog& dlg);

    DECLARE_MESSAGE_MAP()
};
