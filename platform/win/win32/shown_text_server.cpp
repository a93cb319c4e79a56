#include "platform/win/win32/shown_text_server.h"

#include <new>
#include <string>

ComPtr<ShownTextServer> ShownTextServer::Create(HWND hControl) {
    return ComPtr<ShownTextServer>(new (std::nothrow) ShownTextServer(hControl));
}

HRESULT WINAPI ShownTextServer::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IAccPropServer)) {
        *ppvObject = static_cast<IAccPropServer*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG WINAPI ShownTextServer::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&m_nReferences));
}

ULONG WINAPI ShownTextServer::Release() {
    LONG nLeft = InterlockedDecrement(&m_nReferences);
    if (nLeft == 0)
        delete this;
    return static_cast<ULONG>(nLeft);
}

HRESULT WINAPI ShownTextServer::GetPropValue(const BYTE*, DWORD, MSAAPROPID idProp,
                                             VARIANT* pvarValue, BOOL* pfHasProp) {
    if (pvarValue == nullptr || pfHasProp == nullptr)
        return E_POINTER;
    VariantInit(pvarValue);
    *pfHasProp = FALSE;
    if (!IsEqualGUID(idProp, PROPID_ACC_VALUE) || !IsWindow(m_hControl))
        return S_OK;
    // Nothing may be thrown back into the accessibility services' frames.
    BSTR bstrText = nullptr;
    try {
        int nLength = GetWindowTextLengthW(m_hControl);
        std::wstring text(static_cast<std::size_t>(nLength) + 1, L'\0');
        nLength = GetWindowTextW(m_hControl, text.data(), nLength + 1);
        bstrText = SysAllocStringLen(text.data(), static_cast<UINT>(nLength));
    } catch (const std::bad_alloc&) {
    }
    if (bstrText == nullptr)
        return E_OUTOFMEMORY;
    pvarValue->vt = VT_BSTR;
    pvarValue->bstrVal = bstrText;
    *pfHasProp = TRUE;
    return S_OK;
}
