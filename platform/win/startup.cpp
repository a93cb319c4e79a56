#include "platform/win/startup.h"

#include <QApplication>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/winmsg.h"
#include "platform/files/fdlimit.h"
#include "platform/text/cmdline.h"
#include "platform/text/codepage.h"
#include "platform/win/module.h"
#include "platform/win/msgbox.h"

namespace {

// On a display no one sees, Qt's notes about that display (no runtime folder, no raising of
// windows) say nothing about the program; only its real failures are passed on.
void QuietOffscreenMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

int BoxToStandardError(const MessageBoxRecord& record) {
    std::fprintf(stderr, "%s: %s\n", record.caption.c_str(), record.text.c_str());
    return IDOK;
}

} // namespace

int RunWinMain(int argc, char** argv, const char* display, WINMAIN winMain) {
    SelectCodePageFromLocale();
    static char programName[] = "cobbleby";
    char* program = argc > 0 ? argv[0] : programName;
    static std::string commandLine =
        RebuildCommandLine(argc > 0 ? argv[0] : "", std::span(argv + (argc > 0), argv + argc));
    static std::string tail(CommandLineTail(commandLine));
    SetModuleFallbackPath(program);

    RaiseDescriptorLimit();
    if (display) {
        qputenv("QT_QPA_PLATFORM", display);
        if (std::string_view(display) == "offscreen") {
            qInstallMessageHandler(QuietOffscreenMessages);
            SetMessageBoxHook(BoxToStandardError);
        }
    }
    int qtArgc = 1;
    char* qtArgv[] = {program, nullptr};
    QApplication application(qtArgc, qtArgv);
    QGuiApplication::setDesktopFileName(kDesktopId);
    return winMain(GetModuleHandleA(nullptr), nullptr, tail.data(), SW_SHOWNORMAL);
}
