#include "platform/files/program_module.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/files/find.h"
#include "platform/files/program_path.h"
#include "platform/files/standard_streams.h"
#include "platform/text/cmdline.h"

namespace {

// The executable's file name without its extension, as the program proper names itself; read
// once at the start, while there is memory for it, into storage of its own.
char g_szName[NAME_MAX + 1] = "cobbleby";

void SettleName(const char* argv0) {
    char path[PATH_MAX];
    std::size_t n = ProgramPath(path);
    std::string_view whole =
        n > 0 ? std::string_view(path, n) : std::string_view(argv0 ? argv0 : "");
    std::size_t slash = whole.rfind('/');
    std::string_view name = slash == std::string_view::npos ? whole : whole.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    if (name.empty() || name.size() >= sizeof g_szName)
        return;
    std::memcpy(g_szName, name.data(), name.size());
    g_szName[name.size()] = '\0';
}

[[noreturn]] void EndWith(std::string_view what) {
    std::fprintf(stderr, "%s: %.*s\n", g_szName, static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    _exit(1);
}

[[noreturn]] void OnTerminate() {
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            EndWith("Out of memory.");
        } catch (...) {
        }
    }
    std::abort();
}

bool CanMap(std::size_t bytes) {
    void* probe = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    munmap(probe, bytes);
    return true;
}

// Whether a load failed for want of memory. The loader names no error behind a mapping it was
// refused, and once it has given up it has unmapped all it had mapped, so a mapping refused
// for want of address space leaves free nearly all the limit allows: the program proper with
// its libraries takes about 75 MiB, of which the toolkit's character tables are 30. So a
// refused mapping counts as memory running short when the address space could not hold the
// program proper with room to spare; any other failure, when not even a small mapping fits.
// The loader's texts are its own, untranslated: the stub never selects a locale.
bool MemoryRanShort(std::string_view reason) {
    constexpr std::size_t kProgramBytes = 256u << 20;
    constexpr std::size_t kSmallBytes = 32u << 20;
    bool mappingRefused = reason.find("failed to map segment") != std::string_view::npos ||
                          reason.find("cannot map zero-fill pages") != std::string_view::npos;
    return !CanMap(mappingRefused ? kProgramBytes : kSmallBytes);
}

[[noreturn]] void EndForLoadFailure() {
    const char* error = dlerror();
    std::string_view reason = error ? error : "cannot load the program";
    if (MemoryRanShort(reason))
        EndWith("Out of memory.");
    EndWith(reason);
}

// Opens module from the first folder of the executable's own library search path that holds
// it. The system's loader searches the path of the object that calls it, and under the
// sanitizers that is their runtime, which intercepts the call; so the executable reads its own
// search path (RTLD_DI_SERINFO: the same folders in the same order, $ORIGIN made its folder)
// and opens the program proper by its full path. Where no folder holds it, the plain name
// gives the loader's own reason.
void* OpenProgramModule(const char* module) {
    constexpr int kMode = RTLD_NOW | RTLD_LOCAL;
    void* self = dlopen(nullptr, RTLD_NOW);
    Dl_serinfo size{};
    if (self == nullptr || dlinfo(self, RTLD_DI_SERINFOSIZE, &size) != 0)
        return dlopen(module, kMode);
    std::unique_ptr<void, decltype(&std::free)> buffer(std::malloc(size.dls_size), std::free);
    auto* info = static_cast<Dl_serinfo*>(buffer.get());
    if (info == nullptr)
        return dlopen(module, kMode);
    info->dls_size = size.dls_size;
    info->dls_cnt = size.dls_cnt;
    if (dlinfo(self, RTLD_DI_SERINFO, info) != 0)
        return dlopen(module, kMode);
    for (unsigned i = 0; i < info->dls_cnt; ++i) {
        char path[PATH_MAX];
        int n = std::snprintf(path, sizeof path, "%s/%s", info->dls_serpath[i].dls_name, module);
        if (n > 0 && static_cast<std::size_t>(n) < sizeof path && access(path, F_OK) == 0)
            return dlopen(path, kMode);
    }
    return dlopen(module, kMode);
}

bool LimitAtLeast(int resource, rlim_t least) {
    rlimit limit{};
    return getrlimit(resource, &limit) == 0 &&
           (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= least);
}

// Every program is started on the folder it walks first, its whole command line, and loading
// the program proper takes a while (tens of milliseconds, far more from a cold disk): the
// read-ahead begins under that folder meanwhile, and the program proper carries it on. Only
// with room to spare: its workers' stacks and descriptors are taken before the toolkit's
// libraries are mapped and the program counts the descriptors it may open.
void ReadAheadWhileLoading(int argc, char** argv) {
    constexpr rlim_t kAddressSpace = rlim_t{4} << 30;
    constexpr rlim_t kDescriptors = 256;
    if (!LimitAtLeast(RLIMIT_AS, kAddressSpace) || !LimitAtLeast(RLIMIT_NOFILE, kDescriptors))
        return;
    try {
        std::string line =
            RebuildCommandLine(argc > 0 ? argv[0] : "", std::span(argv + (argc > 0), argv + argc));
        // An empty line is the current folder, as the find service reads it.
        FindReadAheadAtStart(CommandLineTail(line));
    } catch (const std::bad_alloc&) {
    }
}

} // namespace

int RunProgramModule(const char* module, int argc, char** argv) {
    SettleName(argc > 0 ? argv[0] : nullptr);
    std::terminate_handler previous = std::set_terminate(OnTerminate);
    ReadAheadWhileLoading(argc, argv);
    void* handle = OpenProgramModule(module);
    if (!handle)
        EndForLoadFailure();
    auto entry = reinterpret_cast<PROGRAMENTRY>(dlsym(handle, kProgramEntry));
    if (!entry)
        EndForLoadFailure();
    // Loaded, the program proper still needs room to start: its heap, its threads' stacks,
    // the toolkit's first allocations. Among those is each new thread's block of the
    // toolkit's thread-local data, which the C library allocates on the thread's first use of
    // it and, failing that, ends the process for with a line of its own (status 127). So with
    // less room than starting takes, with a margin, the program ends at once instead.
    constexpr std::size_t kRoomToStartBytes = 16u << 20;
    if (!CanMap(kRoomToStartBytes))
        EndWith("Out of memory.");
    std::set_terminate(previous);
    // The program proper stays loaded until the process ends: its objects live until exit.
    return entry(argc, argv, StandardStreamsClosedAtStart(), FindReadAheadToShare());
}
