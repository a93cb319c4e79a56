#pragma once

// What screen readers read of a dialog's controls on Windows: the names and descriptions that
// the program's resources hold for them (resource_data.h, the same as on Linux), put on the
// controls through the system's Dynamic Annotation (IAccPropServices). A static text given a
// name there (a figure, which shows only a value) also reads the text it shows, as its value
// (shown_text_server.h). Controls the resources name nothing for read as the system reads
// them.
//
// The annotations are the dialog's: Clear takes them off its controls again, and so does the
// destructor, before the dialog is destroyed. Without the services (COM not initialised, no
// oleacc, a service that refuses a call, as Wine's does) the controls read as the system
// reads them, and the program works as before.

#include <vector>

#include "platform/base/win32/windows_sdk.h"
#include "platform/win/win32/com_ptr.h"

class AccessibleAnnotations {
public:
    // The system's services, or nullptr when the thread has no COM or the system none.
    static ComPtr<IAccPropServices> SystemServices();

    // Annotates through the services given; with nullptr it does nothing.
    explicit AccessibleAnnotations(ComPtr<IAccPropServices> pServices);
    ~AccessibleAnnotations();
    AccessibleAnnotations(const AccessibleAnnotations&) = delete;
    AccessibleAnnotations& operator=(const AccessibleAnnotations&) = delete;

    // Annotates each control of hDlg that the resources hold texts for under dialog template
    // nDialogId. Calls that fail leave their control as the system reads it.
    void Annotate(HWND hDlg, UINT nDialogId);
    // Takes every annotation off the controls that are still windows.
    void Clear();

private:
    ComPtr<IAccPropServices> m_pServices;
    std::vector<HWND> m_annotated;
};
