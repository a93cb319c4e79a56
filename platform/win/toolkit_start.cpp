/*
 * Catches what Qt reports through its message handler and treats it by phase. While the start
 * lasts, OnToolkitMessage keeps notes in g_state.held, and a fatal one ends the program with the
 * reason MissingDisplay works out from them. Started, called directly or by the destructor, closes
 * that phase and replays the held notes through PassOn, where later messages go at once.
 */
#include "platform/win/toolkit_start.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <vector>

#include "platform/win/start_failure.h"

namespace {

struct HeldNote {
    QtMsgType type;
    std::string category;
    QString text;
};

struct ToolkitMessageState {
    QtMessageHandler previous = nullptr;
    bool quiet = false;
    bool starting = false;
    std::vector<HeldNote> held;
};

ToolkitMessageState g_state;

// Whether the process could not take much more address space: the toolkit's platform, a
// library it loads when it starts, then fails for want of memory.
bool AddressSpaceIsShort() {
    constexpr std::size_t kProbeBytes = 32 * 1024 * 1024;
    // PROT_NONE only reserves the 32 MiB of addresses, so the probe tests the limit without using
    // memory.
    void* probe = mmap(nullptr, kProbeBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return true;
    munmap(probe, kProbeBytes);
    return false;
}

bool HeldNoteSays(const char* words) {
    for (const HeldNote& note : g_state.held) {
        if (note.text.contains(QLatin1String(words)))
            return true;
    }
    return false;
}

// What the toolkit lacked when it could not start: the display it was given, memory, or the
// platform it was asked for.
std::string MissingDisplay() {
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // A held note about the connection settles the cause. Only without it is memory probed, and
    // the platform is named last, as "xcb" when QT_QPA_PLATFORM is empty.
    if (!HeldNoteSays("could not connect to display")) {
        if (AddressSpaceIsShort())
            return "Out of memory.";
        return "cannot start the display platform \"" +
               (platform.isEmpty() ? std::string("xcb") : platform.toStdString()) + "\"";
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return "cannot open display (DISPLAY is not set)";
    return "cannot open display \"" + qgetenv("DISPLAY").toStdString() + "\"";
}

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (g_state.quiet) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return;
    }
    if (g_state.previous)
        g_state.previous(type, context, text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void OnToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Tested before the phase, so it also acts during the start and in quiet mode.
    if (text.startsWith(QLatin1String("QThread::start: Thread creation error")))
        EndOutOfMemory();
    if (g_state.starting) {
        if (type == QtFatalMsg)
            EndForLackOf(MissingDisplay());
        // Running out of memory here loses only the note; the exception must not travel into the
        // Qt code that called the handler.
        try {
            g_state.held.push_back({type, context.category ? context.category : "", text});
        } catch (const std::bad_alloc&) {
        }
        return;
    }
    PassOn(type, context, text);
}

} // namespace

ToolkitStart::ToolkitStart(bool quiet) {
    g_state.quiet = quiet;
    g_state.starting = true;
    g_state.previous = qInstallMessageHandler(OnToolkitMessage);
}

ToolkitStart::~ToolkitStart() {
    Started();
}

void ToolkitStart::Started() {
    if (!g_state.starting)
        return;
    // Cleared first, with the notes swapped out, so a message arriving during the replay goes to
    // PassOn instead of growing the list being walked, and a second call returns at once.
    g_state.starting = false;
    std::vector<HeldNote> held;
    held.swap(g_state.held);
    for (const HeldNote& note : held) {
        QMessageLogContext context(nullptr, 0, nullptr, note.category.c_str());
        PassOn(note.type, context, note.text);
    }
}
