// The start-up as the program runs it: AfxWinMain on a display no one sees, with an
// application object that records what it was given.

#include <gtest/gtest.h>
#include <string>

#include "platform/afx/resource_handle.h"
#include "platform/afx/winapp.h"
#include "platform/afx/winmain.h"
#include "platform/win/icons.h"
#include "platform/win/resstring.h"
#include "res/resource.h"

namespace {

class CProbeApp : public CWinApp {
public:
    HINSTANCE m_hSeenInstance = nullptr;
    HICON m_hIcon = nullptr;
    std::string m_strAboutEntry;
    std::string m_strTail;

    BOOL InitInstance() override {
        m_hSeenInstance = m_hInstance;
        m_hIcon = LoadIconA(AfxGetApp()->m_hInstance, MAKEINTRESOURCEA(IDI_APP));
        char szText[64];
        LoadStringA(m_hInstance, IDS_ABOUT_ENTRY, szText, sizeof szText);
        m_strAboutEntry = szText;
        m_strTail = m_lpCmdLine;
        return FALSE;
    }
};

// The instance the start-up gives the application is the module the resources load from, so
// the application's own handle loads its icon and strings.
TEST(Startup, TheApplicationsInstanceLoadsTheProgramsResources) {
    CProbeApp app;
    char szProgram[] = "cobbleby";
    char szFolder[] = "/some folder";
    char* argv[] = {szProgram, szFolder, nullptr};
    EXPECT_EQ(AfxWinMain(2, argv, "offscreen"), 0);
    ASSERT_NE(app.m_hSeenInstance, nullptr);
    EXPECT_EQ(app.m_hSeenInstance, AfxGetResourceHandle());
    ASSERT_NE(app.m_hIcon, nullptr);
    EXPECT_EQ(app.m_hIcon, LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_APP)));
    EXPECT_EQ(app.m_strAboutEntry, "&About Cobbleby...");
    EXPECT_EQ(app.m_strTail, "/some folder");
}

} // namespace
