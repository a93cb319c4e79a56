#pragma once

// The About box (template IDD_ABOUT): the program's icon, name and version, and OK. It has no
// members of its own; each opening is a fresh local object.

#include "platform/afx/dialog.h"

class CAboutDialog : public CDialog {
public:
    CAboutDialog();
    ~CAboutDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
