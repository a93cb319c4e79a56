// The resources the two programs carry as the system's own (res/win32/program.rc.in), read from
// the built executables through the system's resource calls: the application manifest, icon
// 128 at its four sizes and the version record. This test carries the same resource script,
// so it also shows what the manifest does to a running process.

#include <cctype>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/win32/windows_sdk.h"

namespace {

// The folder of the built programs, as a Windows path (COBBLEBY_WIN_PROGRAM_DIR).
std::string ProgramPath(const char* name) {
    const char* pszDir = std::getenv("COBBLEBY_WIN_PROGRAM_DIR");
    return std::string(pszDir ? pszDir : ".") + "\\" + name + ".exe";
}

struct ModuleFreer {
    void operator()(HMODULE hModule) const { FreeLibrary(hModule); }
};
using OwnedModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFreer>;

// A program's file opened for its resources only: nothing of it runs.
OwnedModule OpenForResources(const std::string& path) {
    return OwnedModule(LoadLibraryExA(path.c_str(), nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

// A resource's bytes; empty when the module has no such resource.
std::string_view ResourceBytes(HMODULE hModule, LPCSTR name, LPCSTR type) {
    HRSRC hInfo = FindResourceA(hModule, name, type);
    if (hInfo == nullptr)
        return {};
    HGLOBAL hData = LoadResource(hModule, hInfo);
    const void* pData = hData ? LockResource(hData) : nullptr;
    if (pData == nullptr)
        return {};
    return {static_cast<const char*>(pData), SizeofResource(hModule, hInfo)};
}

BOOL CALLBACK CountName(HMODULE, LPCSTR, LPSTR, LONG_PTR lParam) {
    ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

int CountResources(HMODULE hModule, LPCSTR type) {
    int nCount = 0;
    EnumResourceNamesA(hModule, type, CountName, reinterpret_cast<LONG_PTR>(&nCount));
    return nCount;
}

// The icon group's directory as the resource keeps it: a header of three words, then one
// entry of 14 bytes an image, whose width is 0 for 256 pixels.
#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE bWidth, bHeight, bColorCount, bReserved;
    WORD wPlanes, wBitCount;
    DWORD dwBytesInRes;
    WORD nId;
};
#pragma pack(pop)
static_assert(sizeof(GroupIconEntry) == 14);

class Program : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        m_module = OpenForResources(ProgramPath(GetParam()));
        ASSERT_NE(m_module, nullptr) << ProgramPath(GetParam()) << ": " << GetLastError();
    }
    OwnedModule m_module;
};

// One manifest, as the loader reads it (resource 1 of type 24), asking for everything the
// programs rely on.
TEST_P(Program, CarriesItsApplicationManifest) {
    EXPECT_EQ(CountResources(m_module.get(), RT_MANIFEST), 1);
    std::string_view manifest = ResourceBytes(m_module.get(), MAKEINTRESOURCEA(1), RT_MANIFEST);
    ASSERT_FALSE(manifest.empty());
    const char* const kElements[] = {
        "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">",
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" "
        "processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\"",
        "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
        "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>", // Windows 7
        "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>", // 8
        "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>", // 8.1
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>", // 10 and 11
        "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm"
        "</dpiAware>",
        "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
        "PerMonitorV2, PerMonitor</dpiAwareness>",
        "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true"
        "</longPathAware>",
        "</assembly>",
    };
    for (const char* pszElement : kElements)
        EXPECT_NE(manifest.find(pszElement), std::string_view::npos) << pszElement;
    std::string identity = std::string("name=\"Cobbleby.") + GetParam() + "\"";
    EXPECT_NE(manifest.find(identity), std::string_view::npos) << identity;
}

// Icon 128 is the one icon group, so that Explorer and a shortcut's icon index 0 show it; it
// holds the 16, 32, 48 and 256 pixel images, each one the system can make an icon of.
TEST_P(Program, CarriesIcon128AtFourSizes) {
    EXPECT_EQ(CountResources(m_module.get(), RT_GROUP_ICON), 1);
    std::string_view group = ResourceBytes(m_module.get(), MAKEINTRESOURCEA(128), RT_GROUP_ICON);
    ASSERT_GE(group.size(), 6u);
    WORD header[3];
    std::memcpy(header, group.data(), sizeof header);
    EXPECT_EQ(header[1], 1) << "an icon group, not a cursor's";
    ASSERT_EQ(header[2], 4);
    ASSERT_EQ(group.size(), 6 + 4 * sizeof(GroupIconEntry));
    const int kSizes[] = {16, 32, 48, 256};
    for (int i = 0; i < 4; ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
        int nSize = entry.bWidth == 0 ? 256 : entry.bWidth;
        EXPECT_EQ(nSize, kSizes[i]);
        EXPECT_EQ(entry.bHeight, entry.bWidth);
        EXPECT_EQ(entry.wBitCount, 32);
        std::string_view image =
            ResourceBytes(m_module.get(), MAKEINTRESOURCEA(entry.nId), RT_ICON);
        ASSERT_EQ(image.size(), entry.dwBytesInRes) << nSize;
        HICON hIcon = CreateIconFromResourceEx(
            reinterpret_cast<PBYTE>(const_cast<char*>(image.data())),
            static_cast<DWORD>(image.size()), TRUE, 0x00030000, nSize, nSize, 0);
        ASSERT_NE(hIcon, nullptr) << nSize;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(hIcon, &info));
        BITMAP bitmap{};
        GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, nSize);
        EXPECT_EQ(bitmap.bmHeight, nSize);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(hIcon);
    }
}

std::string VersionString(const std::vector<char>& info, const char* pszName) {
    std::string key = std::string("\\StringFileInfo\\040904b0\\") + pszName;
    char* pValue = nullptr;
    UINT nLength = 0;
    if (!VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&pValue), &nLength) ||
        pValue == nullptr)
        return {};
    return std::string(pValue, std::strlen(pValue));
}

// The version record names the program and the project's version, as Explorer's Details show it.
TEST_P(Program, CarriesTheVersionRecord) {
    std::string path = ProgramPath(GetParam());
    DWORD nSize = GetFileVersionInfoSizeA(path.c_str(), nullptr);
    ASSERT_GT(nSize, 0u);
    std::vector<char> info(nSize);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, nSize, info.data()));
    VS_FIXEDFILEINFO* pFixed = nullptr;
    UINT nLength = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&pFixed), &nLength));
    ASSERT_NE(pFixed, nullptr);
    EXPECT_EQ(pFixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(pFixed->dwFileVersionMS,
              static_cast<DWORD>(MAKELONG(COBBLEBY_VERSION_MINOR, COBBLEBY_VERSION_MAJOR)));
    EXPECT_EQ(pFixed->dwFileVersionLS,
              static_cast<DWORD>(MAKELONG(COBBLEBY_VERSION_TWEAK, COBBLEBY_VERSION_PATCH)));
    EXPECT_EQ(pFixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(VersionString(info, "OriginalFilename"), std::string(GetParam()) + ".EXE");
    EXPECT_EQ(VersionString(info, "ProductName"), "Cobbleby");
}

INSTANTIATE_TEST_SUITE_P(Both, Program, ::testing::Values("cobbleby", "cobbleby-report"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

// The manifest at work in a process that carries it: the comctl32 it loads is the side-by-side
// assembly of the common controls 6, which draw with the visual styles. (Wine's reports 5.81
// from DllGetVersion, so the assembly's folder is what shows it.)
TEST(Manifest, LoadsTheCommonControls6) {
    INITCOMMONCONTROLSEX init{sizeof init, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&init));
    HMODULE hComctl = GetModuleHandleA("comctl32.dll");
    ASSERT_NE(hComctl, nullptr);
    char szPath[MAX_PATH] = "";
    ASSERT_GT(GetModuleFileNameA(hComctl, szPath, MAX_PATH), 0u);
    std::string path = szPath;
    for (char& c : path)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(path.find("\\winsxs\\"), std::string::npos) << szPath;
    EXPECT_NE(path.find("microsoft.windows.common-controls_6595b64144ccf1df_6."), std::string::npos)
        << szPath;
}

} // namespace
