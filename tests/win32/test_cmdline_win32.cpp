// The command lines that Explorer and cmd hand the program, given to cobbleby-report.exe
// exactly, through CreateProcess: a folder in quotes is the folder inside them, blanks around
// the quotes aside; a bare folder is the tail exactly, its trailing blanks included; a folder
// with no ANSI name is scanned from the wide line. The report's path comes in
// COBBLEBY_WIN_REPORT.

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

#include "platform/files/win32/ansi_spelling.h"
#include "win_tree.h"

namespace {

struct Report {
    DWORD status = 0;
    std::map<std::string, std::string> fields;
};

// Runs the report with exactly this command line (in folder, when one is given) and reads
// its fields.
Report RunReport(const std::wstring& commandLine, const std::wstring& folder = L"") {
    Report report;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE hRead = nullptr;
    HANDLE hWrite = nullptr;
    if (!CreatePipe(&hRead, &hWrite, &inherit, 0))
        return report;
    SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = hWrite;
    si.hStdError = hWrite;
    PROCESS_INFORMATION pi{};
    std::wstring line = commandLine;
    BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  folder.empty() ? nullptr : folder.c_str(), &si, &pi);
    CloseHandle(hWrite);
    std::string output;
    char buffer[4096];
    DWORD n = 0;
    while (started && ReadFile(hRead, buffer, sizeof buffer, &n, nullptr) && n > 0)
        output.append(buffer, n);
    CloseHandle(hRead);
    if (!started)
        return report;
    WaitForSingleObject(pi.hProcess, INFINITE);
    GetExitCodeProcess(pi.hProcess, &report.status);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    std::size_t at = 0;
    while (at < output.size()) {
        std::size_t end = output.find("\r\n", at);
        if (end == std::string::npos)
            end = output.size();
        std::string field = output.substr(at, end - at);
        if (std::size_t tab = field.find('\t'); tab != std::string::npos)
            report.fields[field.substr(0, tab)] = field.substr(tab + 1);
        at = end + 2;
    }
    return report;
}

std::wstring Wide(const std::string& ansi) {
    return WideFromAnsiSpelling(ansi).value_or(L"");
}

class CommandLines : public ::testing::Test {
protected:
    void SetUp() override {
        const char* report = std::getenv("COBBLEBY_WIN_REPORT");
        if (report == nullptr || *report == '\0')
            GTEST_SKIP() << "no cobbleby-report.exe given in COBBLEBY_WIN_REPORT";
        m_program = Wide(report);
        t.File("My Folder\\a", 1024);
        t.File("My Folder\\b", 1024);
        t.File("My Folder\\sub\\c", 2048);
        // The twin with a trailing blank, which only a bare tail with that blank names.
        t.File("My Folder \\x", 5120);
        m_folder = Wide(t.Path()) + L"\\My Folder";
    }

    std::wstring m_program;
    std::wstring m_folder;
    WinTree t;
};

TEST_F(CommandLines, TakeTheFolderAsEachShellGivesIt) {
    std::wstring quoted = L"\"" + m_program + L"\"";
    std::wstring folder = L"\"" + m_folder + L"\"";
    struct {
        const char* who;
        std::wstring line, caption;
        const char* totalFiles;
    } cases[] = {
        // Send To, a shortcut's target, "Copy as path", cmd's Tab completion.
        {"Explorer", quoted + L" " + folder, m_folder, "3 "},
        {"cmd, a blank typed after the quotes", quoted + L" " + folder + L" ", m_folder, "3 "},
        {"blanks all round", quoted + L"  \t" + folder + L"  \t", m_folder, "3 "},
        {"cmd, the program bare", m_program + L" " + folder, m_folder, "3 "},
        {"no blank after the program", quoted + folder, m_folder, "3 "},
        {"bare", quoted + L" " + m_folder, m_folder, "3 "},
        {"bare, a trailing blank", quoted + L" " + m_folder + L" ", m_folder + L" ", "1 "},
        {"quoted, a blank inside", quoted + L" \"" + m_folder + L" \"", m_folder + L" ", "1 "},
        {"bare, two trailing blanks", quoted + L" " + m_folder + L"  ", m_folder + L"  ", "0 "},
        {"a quote left open", quoted + L" \"" + m_folder, L"\"" + m_folder, "0 "},
    };
    for (const auto& c : cases) {
        Report report = RunReport(c.line);
        EXPECT_TRUE(Wide(report.fields["caption"]) == c.caption) << c.who;
        EXPECT_EQ(report.fields["total_files"], c.totalFiles) << c.who;
        EXPECT_EQ(report.status, std::string(c.totalFiles) == "0 " ? 1u : 0u) << c.who;
    }
}

TEST_F(CommandLines, NoFolderOrEmptyQuotesScanTheCurrentDirectory) {
    for (const wchar_t* tail : {L"", L" \"\"", L"  "}) {
        Report report = RunReport(L"\"" + m_program + L"\"" + tail, m_folder);
        EXPECT_EQ(report.fields["caption"], "");
        EXPECT_EQ(report.fields["total_files"], "3 ");
        EXPECT_EQ(report.fields["total_k"], "4 ");
    }
}

// The wide line holds the folder whatever the ANSI code page can spell, and never a best fit
// of it: "Caf\u0101" is not "Cafa", which the ANSI line would make of it.
TEST_F(CommandLines, AFolderWithNoAnsiNameIsScanned) {
    t.File("\xE6\x97\xA5\xE6\x9C\xAC\\\xCE\xB1\xD0\x96", 3072);
    t.File("Caf\xC4\x81\\one", 1024);
    t.File("Cafa\\one", 1024);
    t.File("Cafa\\two", 1024);
    struct {
        std::wstring name;
        const char* totalFiles;
        const char* totalK;
    } cases[] = {{L"\u65E5\u672C", "1 ", "3 "}, {L"Caf\u0101", "1 ", "1 "}};
    for (const auto& c : cases) {
        std::wstring folder = Wide(t.Path()) + L"\\" + c.name;
        Report report = RunReport(L"\"" + m_program + L"\" \"" + folder + L"\"");
        EXPECT_TRUE(Wide(report.fields["caption"]) == folder) << report.fields["caption"];
        EXPECT_EQ(report.fields["total_files"], c.totalFiles) << report.fields["caption"];
        EXPECT_EQ(report.fields["total_k"], c.totalK) << report.fields["caption"];
    }
}

} // namespace
