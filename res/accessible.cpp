// The names and descriptions that assistive technology reads for the summary window's figures
// and progress bar, which on screen show only values.

#include "platform/win/resource_data.h"
#include "res/resource.h"

namespace {

// Lookup goes by the pair of dialog and control number, so the order of the rows is free, but each
// pair may stand here only once: a second row with the same pair would never be found. The row of
// the folder name has a null third field where the others have a text, so code that reads a row
// must allow for null there.
const AccessibleTextResource kAccessibleTexts[] = {
    {IDD_SUMMARY, IDC_FOLDER_NAME, nullptr, "The name of the folder being counted"},
    {IDD_SUMMARY, IDC_TOP_FILES, "Files directly in the folder",
     "The number of files directly in the folder, not in its subfolders"},
    {IDD_SUMMARY, IDC_TOP_SIZE, "Size of the files directly in the folder in K",
     "The size of the files directly in the folder, in K of 1,024 bytes"},
    {IDD_SUMMARY, IDC_SUBFOLDER_COUNT, "Subfolders",
     "The number of the folder's immediate subfolders"},
    {IDD_SUMMARY, IDC_SUB_FILES, "Files in the subfolders",
     "The number of files in all the subfolders and the folders within them"},
    {IDD_SUMMARY, IDC_SUB_SIZE, "Size of the subfolders in K",
     "The size of the files in all the subfolders, in K of 1,024 bytes"},
    {IDD_SUMMARY, IDC_TOTAL_FILES, "Total files",
     "The number of files in the folder and all its subfolders"},
    {IDD_SUMMARY, IDC_TOTAL_SIZE, "Total size in K",
     "The size of all the files in the folder and its subfolders, in K of 1,024 bytes"},
    {IDD_SUMMARY, IDC_PROGRESS, "Subfolders counted",
     "How many of the folder's immediate subfolders have been counted so far"},
};

} // namespace

// Returns a pointer into the static table, valid as long as the program runs and not to be freed,
// or nullptr for a control without a row.
const AccessibleTextResource* FindAccessibleTextResource(UINT nDialogId, int nControlId) {
    for (const AccessibleTextResource& entry : kAccessibleTexts) {
        // Both numbers must match, since a control number is unique only within its dialog: IDOK,
        // for one, is in both dialog templates.
        if (entry.dialogId == nDialogId && entry.controlId == nControlId)
            return &entry;
    }
    return nullptr;
}
