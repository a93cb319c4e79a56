// What screen readers read of the summary window on Windows: the names and descriptions of the
// resources on the figures and the bar, through the system's Dynamic Annotation, each figure
// still reading the text it shows as its value; and, where the services refuse (as Wine's do),
// the controls read as the system reads them.

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "platform/win/resource_data.h"
#include "platform/win/win32/accessible_annotations.h"
#include "platform/win/win32/com_apartment.h"
#include "platform/win/win32/dialog_template_memory.h"
#include "res/resource.h"

namespace {

INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// The summary's template as a modeless, hidden dialog, destroyed at the end.
class SummaryDialog {
public:
    SummaryDialog() {
        DialogTemplateMemory memory(*FindDialogResource(IDD_SUMMARY), false);
        m_hDlg = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), memory.Get(), nullptr,
                                            NoDialogProc, 0);
    }
    ~SummaryDialog() {
        if (m_hDlg)
            DestroyWindow(m_hDlg);
    }
    HWND Get() const { return m_hDlg; }
    HWND Item(int nId) const { return GetDlgItem(m_hDlg, nId); }

private:
    HWND m_hDlg = nullptr;
};

std::string Narrow(const wchar_t* text) {
    std::string result;
    for (; text && *text; ++text)
        result += static_cast<char>(*text);
    return result;
}

// What a control was given: its strings by property, and the server of its value.
struct Annotation {
    std::string name;
    std::string description;
    IAccPropServer* pValueServer = nullptr;
    bool bCleared = false;
};

// The accessibility services as the program uses them, recording each call; every call can be
// made to fail instead, as Wine's do.
class RecordingServices final : public IAccPropServices {
public:
    explicit RecordingServices(HRESULT hrEach) : m_hrEach(hrEach) {}
    ~RecordingServices() {
        for (auto& [hWnd, annotation] : m_annotations)
            if (annotation.pValueServer)
                annotation.pValueServer->Release();
    }

    std::map<HWND, Annotation> m_annotations;
    int m_nCalls = 0;

    HRESULT WINAPI QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The test owns the object; the reference the annotations hold is not counted.
    ULONG WINAPI AddRef() override { return 2; }
    ULONG WINAPI Release() override { return 1; }

    HRESULT WINAPI SetHwndPropStr(HWND hwnd, DWORD idObject, DWORD idChild, MSAAPROPID idProp,
                                  LPCWSTR str) override {
        ++m_nCalls;
        if (FAILED(m_hrEach))
            return m_hrEach;
        EXPECT_EQ(idObject, static_cast<DWORD>(OBJID_CLIENT));
        EXPECT_EQ(idChild, static_cast<DWORD>(CHILDID_SELF));
        if (IsEqualGUID(idProp, PROPID_ACC_NAME))
            m_annotations[hwnd].name = Narrow(str);
        else if (IsEqualGUID(idProp, PROPID_ACC_DESCRIPTION))
            m_annotations[hwnd].description = Narrow(str);
        else
            ADD_FAILURE() << "an unexpected property";
        return S_OK;
    }
    HRESULT WINAPI SetHwndPropServer(HWND hwnd, DWORD, DWORD, const MSAAPROPID* paProps, int cProps,
                                     IAccPropServer* pServer, AnnoScope annoScope) override {
        ++m_nCalls;
        if (FAILED(m_hrEach))
            return m_hrEach;
        EXPECT_EQ(cProps, 1);
        EXPECT_TRUE(IsEqualGUID(paProps[0], PROPID_ACC_VALUE));
        EXPECT_EQ(annoScope, ANNO_THIS);
        pServer->AddRef();
        m_annotations[hwnd].pValueServer = pServer;
        return S_OK;
    }
    HRESULT WINAPI ClearHwndProps(HWND hwnd, DWORD, DWORD, const MSAAPROPID*, int) override {
        ++m_nCalls;
        if (FAILED(m_hrEach))
            return m_hrEach;
        m_annotations[hwnd].bCleared = true;
        return S_OK;
    }

    HRESULT WINAPI SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override {
        return Unused();
    }
    HRESULT WINAPI SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                 AnnoScope) override {
        return Unused();
    }
    HRESULT WINAPI ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override {
        return Unused();
    }
    HRESULT WINAPI SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override {
        return Unused();
    }
    HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override {
        return Unused();
    }
    HRESULT WINAPI DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override {
        return Unused();
    }
    HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return Unused(); }
    HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return Unused(); }
    HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                      AnnoScope) override {
        return Unused();
    }
    HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override {
        return Unused();
    }
    HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override {
        return Unused();
    }
    HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override {
        return Unused();
    }

private:
    HRESULT Unused() {
        ADD_FAILURE() << "a call the annotations have no use for";
        return E_NOTIMPL;
    }
    HRESULT m_hrEach;
};

// The value a server gives for a property, as text; "(none)" when it has none.
std::string ValueFrom(IAccPropServer* pServer, const MSAAPROPID& idProp) {
    VARIANT value;
    BOOL bHas = TRUE;
    EXPECT_EQ(pServer->GetPropValue(nullptr, 0, idProp, &value, &bHas), S_OK);
    if (!bHas)
        return "(none)";
    EXPECT_EQ(value.vt, VT_BSTR);
    std::string text = Narrow(value.bstrVal);
    VariantClear(&value);
    return text;
}

struct AnnotationCase {
    int nId;
    const char* name;        // "" for none
    const char* description; // "" for none
    bool bReadsItsText;      // whether its shown text is read as its value
};

const AnnotationCase kCases[] = {
    {IDC_TOTAL_SIZE, "Total size in K",
     "The size of all the files in the folder and its subfolders, in K of 1,024 bytes", true},
    {IDC_TOP_FILES, "Files directly in the folder",
     "The number of files directly in the folder, not in its subfolders", true},
    {IDC_SUBFOLDER_COUNT, "Subfolders", "The number of the folder's immediate subfolders", true},
    // The bar reads its own value; the folder's name reads its text as its name.
    {IDC_PROGRESS, "Subfolders counted",
     "How many of the folder's immediate subfolders have been counted so far", false},
    {IDC_FOLDER_NAME, "", "The name of the folder being counted", false},
};

TEST(Annotations, NameAndDescribeTheFiguresAndTheBarWhichStillReadTheirValues) {
    SummaryDialog dlg;
    ASSERT_NE(dlg.Get(), nullptr);
    RecordingServices services(S_OK);
    {
        AccessibleAnnotations annotations{ComPtr<IAccPropServices>(&services)};
        annotations.Annotate(dlg.Get(), IDD_SUMMARY);
        for (const AnnotationCase& c : kCases) {
            SCOPED_TRACE(c.name);
            const Annotation& got = services.m_annotations[dlg.Item(c.nId)];
            EXPECT_EQ(got.name, c.name);
            EXPECT_EQ(got.description, c.description);
            ASSERT_EQ(got.pValueServer != nullptr, c.bReadsItsText);
            if (!c.bReadsItsText)
                continue;
            // The value is the text shown when it is asked for, however it has changed.
            SetWindowTextA(dlg.Item(c.nId), "1234 ");
            EXPECT_EQ(ValueFrom(got.pValueServer, PROPID_ACC_VALUE), "1234 ");
            SetWindowTextA(dlg.Item(c.nId), "98765432101234567");
            EXPECT_EQ(ValueFrom(got.pValueServer, PROPID_ACC_VALUE), "98765432101234567");
            EXPECT_EQ(ValueFrom(got.pValueServer, PROPID_ACC_NAME), "(none)");
        }
        // The buttons and the plain labels are left as the system reads them.
        EXPECT_EQ(services.m_annotations.count(dlg.Item(IDOK)), 0u);
        EXPECT_EQ(services.m_annotations.count(dlg.Item(IDC_ABOUT)), 0u);
    }
    for (auto& [hWnd, annotation] : services.m_annotations)
        EXPECT_TRUE(annotation.bCleared) << GetDlgCtrlID(hWnd) << " kept its annotations";
}

TEST(Annotations, ServicesThatRefuseEveryCallLeaveNothingToTakeOff) {
    SummaryDialog dlg;
    ASSERT_NE(dlg.Get(), nullptr);
    RecordingServices services(E_NOTIMPL);
    {
        AccessibleAnnotations annotations{ComPtr<IAccPropServices>(&services)};
        annotations.Annotate(dlg.Get(), IDD_SUMMARY);
        EXPECT_GT(services.m_nCalls, 0);
        services.m_nCalls = 0;
    }
    EXPECT_EQ(services.m_nCalls, 0) << "annotations that were never made were taken off";
    EXPECT_TRUE(services.m_annotations.empty());
}

// The system's own services, read back as a screen reader reads them. Wine's refuse every
// annotation (E_NOTIMPL), so there a figure reads as the system reads any static text, its text
// as its name; where they take them, it reads its name, and its text as its value.
TEST(Annotations, TheSystemsServicesAreUsedOrLeaveTheFiguresAsTheSystemReadsThem) {
    ComApartment apartment;
    ASSERT_TRUE(apartment.Ready());
    ComPtr<IAccPropServices> pServices = AccessibleAnnotations::SystemServices();
    ASSERT_TRUE(pServices) << "no accessibility services";
    SummaryDialog dlg;
    ASSERT_NE(dlg.Get(), nullptr);
    HWND hFigure = dlg.Item(IDC_TOTAL_SIZE);
    SetWindowTextA(hFigure, "1234 ");
    HRESULT hrTaken = pServices->SetHwndPropStr(dlg.Item(IDOK), OBJID_CLIENT, CHILDID_SELF,
                                                PROPID_ACC_HELP, L"probe");
    AccessibleAnnotations annotations(std::move(pServices));
    annotations.Annotate(dlg.Get(), IDD_SUMMARY);

    // Taken from oleacc.dll itself: its import library defines identifiers the uuid library
    // defines too.
    HMODULE hOleacc = LoadLibraryA("oleacc.dll");
    ASSERT_NE(hOleacc, nullptr);
    using ObjectFromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    auto pfnObjectFromWindow = reinterpret_cast<ObjectFromWindow>(
        reinterpret_cast<void*>(GetProcAddress(hOleacc, "AccessibleObjectFromWindow")));
    ASSERT_NE(pfnObjectFromWindow, nullptr);
    IAccessible* pAccessible = nullptr;
    ASSERT_EQ(pfnObjectFromWindow(hFigure, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                  reinterpret_cast<void**>(&pAccessible)),
              S_OK);
    ComPtr<IAccessible> accessible(pAccessible);
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR bstrName = nullptr;
    EXPECT_EQ(accessible->get_accName(self, &bstrName), S_OK);
    std::string name = Narrow(bstrName);
    SysFreeString(bstrName);
    if (SUCCEEDED(hrTaken)) {
        EXPECT_EQ(name, "Total size in K");
        BSTR bstrValue = nullptr;
        accessible->get_accValue(self, &bstrValue);
        EXPECT_EQ(Narrow(bstrValue), "1234 ");
        SysFreeString(bstrValue);
    } else {
        EXPECT_EQ(name, "1234 ");
    }
}

} // namespace
