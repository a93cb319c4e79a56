#pragma once

// COM on the program's one thread, for as long as the object lives: a single-threaded
// apartment, as the window system's accessibility services expect of a thread with windows.
// Initialisation that fails leaves the program as it is, only without those services (every
// COM call fails then, harmlessly); what was initialised is uninitialised at the end.

#include "platform/base/win32/windows_sdk.h"

class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    bool Ready() const { return SUCCEEDED(m_hr); }

private:
    HRESULT m_hr;
};
