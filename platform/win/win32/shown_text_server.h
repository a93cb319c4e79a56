#pragma once

// What a screen reader reads as the value of a static text that the program's resources name
// for what it stands for (a figure): the text the control shows at the moment it is asked,
// however often the text has changed. A COM object that the accessibility services hold while
// it annotates the control (accessible_annotations.h); it frees itself with its last
// reference.

#include "platform/base/win32/windows_sdk.h"
#include "platform/win/win32/com_ptr.h"

class ShownTextServer final : public IAccPropServer {
public:
    // A server for the control, holding the one reference; nullptr when memory runs out.
    static ComPtr<ShownTextServer> Create(HWND hControl);

    HRESULT WINAPI QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG WINAPI AddRef() override;
    ULONG WINAPI Release() override;
    // PROPID_ACC_VALUE: the control's text, as a BSTR the caller frees; any other property, or
    // a control that has gone, has none (*pfHasProp FALSE, S_OK).
    HRESULT WINAPI GetPropValue(const BYTE* pIDString, DWORD dwIDStringLen, MSAAPROPID idProp,
                                VARIANT* pvarValue, BOOL* pfHasProp) override;

private:
    explicit ShownTextServer(HWND hControl) : m_hControl(hControl) {}
    ~ShownTextServer() = default;

    LONG m_nReferences = 1;
    HWND m_hControl;
};
