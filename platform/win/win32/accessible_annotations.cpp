#include "platform/win/win32/accessible_annotations.h"

#include <new>
#include <string>
#include <string_view>

#include "platform/win/resource_data.h"
#include "platform/win/win32/shown_text_server.h"

namespace {

// The properties an annotation may set, all taken off together.
const MSAAPROPID kProperties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION, PROPID_ACC_VALUE};

// The resources' texts are in the program's code page, like every other text of theirs.
std::wstring Wide(std::string_view text) {
    auto nBytes = static_cast<int>(text.size());
    int nWide = MultiByteToWideChar(CP_ACP, 0, text.data(), nBytes, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(nWide > 0 ? nWide : 0), L'\0');
    if (nWide > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), nBytes, wide.data(), nWide);
    return wide;
}

bool IsStatic(HWND hControl) {
    char szClass[16];
    return GetClassNameA(hControl, szClass, sizeof szClass) != 0 &&
           lstrcmpiA(szClass, "Static") == 0;
}

// Puts the texts on one control; true when any of them was taken.
bool AnnotateControl(IAccPropServices& services, HWND hControl,
                     const AccessibleTextResource& texts) {
    bool bTaken = false;
    if (texts.name) {
        bTaken |= SUCCEEDED(services.SetHwndPropStr(hControl, OBJID_CLIENT, CHILDID_SELF,
                                                    PROPID_ACC_NAME, Wide(texts.name).c_str()));
        if (IsStatic(hControl)) {
            if (ComPtr<ShownTextServer> pServer = ShownTextServer::Create(hControl))
                bTaken |= SUCCEEDED(services.SetHwndPropServer(hControl, OBJID_CLIENT, CHILDID_SELF,
                                                               &PROPID_ACC_VALUE, 1, pServer.get(),
                                                               ANNO_THIS));
        }
    }
    if (texts.description)
        bTaken |= SUCCEEDED(services.SetHwndPropStr(hControl, OBJID_CLIENT, CHILDID_SELF,
                                                    PROPID_ACC_DESCRIPTION,
                                                    Wide(texts.description).c_str()));
    return bTaken;
}

} // namespace

ComPtr<IAccPropServices> AccessibleAnnotations::SystemServices() {
    IAccPropServices* pServices = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&pServices))))
        return nullptr;
    return ComPtr<IAccPropServices>(pServices);
}

AccessibleAnnotations::AccessibleAnnotations(ComPtr<IAccPropServices> pServices)
    : m_pServices(std::move(pServices)) {}

AccessibleAnnotations::~AccessibleAnnotations() {
    Clear();
}

void AccessibleAnnotations::Annotate(HWND hDlg, UINT nDialogId) {
    if (!m_pServices)
        return;
    // Memory that runs out here leaves the rest of the controls as the system reads them.
    try {
        for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild != nullptr;
             hChild = GetWindow(hChild, GW_HWNDNEXT)) {
            const AccessibleTextResource* pTexts =
                FindAccessibleTextResource(nDialogId, GetDlgCtrlID(hChild));
            if (pTexts == nullptr)
                continue;
            m_annotated.reserve(m_annotated.size() + 1);
            if (AnnotateControl(*m_pServices, hChild, *pTexts))
                m_annotated.push_back(hChild);
        }
    } catch (const std::bad_alloc&) {
    }
}

void AccessibleAnnotations::Clear() {
    for (HWND hControl : m_annotated) {
        if (IsWindow(hControl))
            m_pServices->ClearHwndProps(hControl, OBJID_CLIENT, CHILDID_SELF, kProperties,
                                        static_cast<int>(std::size(kProperties)));
    }
    m_annotated.clear();
}
