#include "platform/win/startup.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <pthread.h>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/winmsg.h"
#include "platform/files/fdlimit.h"
#include "platform/files/stack_limit.h"
#include "platform/files/stack_thread.h"
#include "platform/files/standard_streams.h"
#include "platform/text/cmdline.h"
#include "platform/text/codepage.h"
#include "platform/win/module.h"
#include "platform/win/msgbox.h"
#include "platform/win/start_failure.h"
#include "platform/win/toolkit_environment.h"
#include "platform/win/toolkit_start.h"

namespace {

// The stack of every thread started after this, the toolkit's helpers and the read-ahead's
// workers among them: none of them needs more, and each thread's stack is address space taken
// whole, so under a limit on address space the usual 8 MiB each would leave too little.
constexpr std::size_t kThreadStackBytes = 1024 * 1024;

int BoxToStandardError(const MessageBoxRecord& record) {
    std::fprintf(stderr, "%s: %s\n", record.caption.c_str(), record.text.c_str());
    return IDOK;
}

bool IsOffscreen(const char* display) {
    return display != nullptr && std::string_view(display) == "offscreen";
}

// The toolkit's start, then winMain.
int RunToolkit(char* program, const char* display, WINMAIN winMain, LPSTR tail) {
    try {
        ToolkitStart start(IsOffscreen(display));
        int qtArgc = 1;
        char* qtArgv[] = {program, nullptr};
        QApplication application(qtArgc, qtArgv);
        start.Started();
        QGuiApplication::setDesktopFileName(kDesktopId);
        return winMain(GetModuleHandleA(nullptr), nullptr, tail, SW_SHOWNORMAL);
    } catch (const std::bad_alloc&) {
        EndOutOfMemory();
    }
}

void UseSmallerThreadStacks() {
    pthread_attr_t attr;
    if (pthread_getattr_default_np(&attr) != 0)
        return;
    if (pthread_attr_setstacksize(&attr, kThreadStackBytes) == 0)
        pthread_setattr_default_np(&attr);
    pthread_attr_destroy(&attr);
}

} // namespace

int RunWinMain(int argc, char** argv, const char* display, WINMAIN winMain) {
    OpenClosedStandardStreams();
    SelectCodePageFromLocale();
    static char programName[] = "cobbleby";
    char* program = argc > 0 ? argv[0] : programName;
    static std::string commandLine =
        RebuildCommandLine(argc > 0 ? argv[0] : "", std::span(argv + (argc > 0), argv + argc));
    static std::string tail(CommandLineTail(commandLine));
    SetModuleFallbackPath(program);
    EndOnEscapedOutOfMemory();

    // The standard streams are open by now, so the rest of the fewest must be free.
    RaiseDescriptorLimit();
    constexpr int needed = kFewestDescriptors - 3;
    if (int free = FreeDescriptors(needed); free < needed)
        EndForLackOf("too few file descriptors: needs " + std::to_string(needed) + " free, found " +
                     std::to_string(free));
    if (display) {
        qputenv("QT_QPA_PLATFORM", display);
        if (IsOffscreen(display))
            SetMessageBoxHook(BoxToStandardError);
    }
    KeepToolkitFromWriting();
    UseSmallerThreadStacks();

    auto run = [&] { return RunToolkit(program, display, winMain, tail.data()); };
    if (RaiseStackLimit() >= kProgramStackBytes)
        return run();
    // The main thread's stack may not grow past the limit the process inherited (a hard limit
    // as low keeps it there for good), so the program runs on a thread with the stack it
    // needs instead. That thread also ends the process: the toolkit's objects with static
    // storage are destroyed at exit, and they refer to the data of the thread that made the
    // application, which is freed once that thread has ended.
    return RunOnStackOf(kProgramStackBytes, [&]() -> int { std::exit(run()); });
}
