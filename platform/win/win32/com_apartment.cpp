#include "platform/win/win32/com_apartment.h"

ComApartment::ComApartment()
    : m_hr(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}

ComApartment::~ComApartment() {
    // S_FALSE (COM was initialised already) counts too: each success is matched by one end.
    if (SUCCEEDED(m_hr))
        CoUninitialize();
}
