#pragma once

// The numbers of the program's resources and of the controls in its dialogs.

#define IDD_ABOUT 100
#define IDS_ABOUT_ENTRY 101
#define IDD_SUMMARY 102
#define IDI_APP 128

#define IDC_ABOUT 100
#define IDC_FOLDER_NAME 1000
#define IDC_PROGRESS 1001
#define IDC_TOP_FILES 1002
#define IDC_TOP_SIZE 1003
#define IDC_SUBFOLDER_COUNT 1004
#define IDC_SUB_FILES 1005
#define IDC_SUB_SIZE 1006
#define IDC_TOTAL_FILES 1007
#define IDC_TOTAL_SIZE 1008

// The system-menu command of the About entry; its low four bits are clear, as the system
// menu's commands require.
#define IDM_ABOUT_ENTRY 0x0010
