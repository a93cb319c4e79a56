// The walker against the one-thread floor, side by side over the same generated tree on a warm
// cache. Both totals are checked against each other and against what the generator made; the
// run ends with the medians, their ratio, and the walker's heap allocations per entry.
//
// Usage: bench_walk [--tree=FOLDER] [Google Benchmark flags]
// The tree folder is --tree, else $COBBLEBY_BENCH_TREE, else bench-tree next to this binary.
// The defaults, which later flags override: 31 repetitions of each, each as short as one or two
// walks, run in shuffled order so that a change in the machine's load falls on both alike,
// reporting aggregates only. On a busy machine few long repetitions give medians that stray by
// a tenth either way; many short interleaved ones keep the ratio within a few hundredths.

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/floor_walk.h"
#include "bench/tree_gen.h"
#include "scan/tallies.h"
#include "scan/walker.h"

namespace {

constexpr double kTarget = 1.15;
constexpr const char* kWalkerName = "WalkFolder/CountFile";
constexpr const char* kFloorName = "Floor/getdents64+fstatat";

struct Totals {
    std::int64_t files = 0;
    std::int64_t bytes = 0;
    bool operator==(const Totals&) const = default;
};

Totals RunWalker(const std::string& root) {
    g_nFiles = 0;
    g_nBytes = 0;
    WalkFolder(root.c_str(), "*.*", CountFile, nullptr, WALK_RECURSIVE);
    return {g_nFiles, g_nBytes};
}

Totals RunFloor(const std::string& root) {
    FloorTotals t = FloorWalk(root.c_str());
    return {t.files, t.bytes};
}

std::string Describe(const Totals& t) {
    return std::to_string(t.files) + " files, " + std::to_string(t.bytes) + " bytes";
}

// The process's user and system processor time so far, in milliseconds.
struct ProcessorTime {
    double user = 0;
    double system = 0;
};

ProcessorTime ProcessorTimeNow() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& tv) { return tv.tv_sec * 1e3 + tv.tv_usec / 1e3; };
    return {ms(usage.ru_utime), ms(usage.ru_stime)};
}

// Times one walker over the tree, checking every pass against the other walker's totals. The
// user and system counters split each pass's processor time between the program's own code and
// the kernel; the floor's user time is mostly system-call entry and exit, so the difference
// between the two user times is what the walker's own code costs.
void BenchWalk(benchmark::State& state, Totals (*run)(const std::string&), const std::string& root,
               Totals expected) {
    Totals got;
    ProcessorTime start = ProcessorTimeNow();
    for (auto _ : state) {
        got = run(root);
        if (!(got == expected)) {
            state.SkipWithError(
                ("totals differ: " + Describe(got) + ", the other walk " + Describe(expected))
                    .c_str());
            break;
        }
    }
    ProcessorTime end = ProcessorTimeNow();
    state.counters["files"] = static_cast<double>(got.files);
    state.counters["user_ms"] =
        benchmark::Counter(end.user - start.user, benchmark::Counter::kAvgIterations);
    state.counters["sys_ms"] =
        benchmark::Counter(end.system - start.system, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * got.files);
}

// The console report, remembering each benchmark's median wall time for the summary.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Coloured on a terminal only, so that a saved report is plain text.
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                m_failed = true;
                continue;
            }
            std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_median[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                m_single[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median when there were repetitions, else the last single run; 0 if it never ran.
    double Time(const std::string& name) const {
        if (auto it = m_median.find(name); it != m_median.end())
            return it->second;
        if (auto it = m_single.find(name); it != m_single.end())
            return it->second;
        return 0;
    }
    bool failed() const { return m_failed; }

private:
    std::map<std::string, double> m_median;
    std::map<std::string, double> m_single;
    bool m_failed = false;
};

std::string DefaultTree() {
    if (const char* env = std::getenv("COBBLEBY_BENCH_TREE"); env && *env)
        return env;
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string_view exe(self, static_cast<std::size_t>(n));
        return std::string(exe.substr(0, exe.rfind('/'))) + "/bench-tree";
    }
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/cobbleby-bench-tree";
}

// Takes --tree=FOLDER out of the arguments, leaving the rest for Google Benchmark behind the
// defaults, which they may override.
std::string TakeTreeArgument(int argc, char** argv, std::vector<char*>& rest) {
    static char repetitions[] = "--benchmark_repetitions=31";
    static char minTime[] = "--benchmark_min_time=0.1";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    std::string tree;
    rest = {argv[0], repetitions, minTime, aggregates, interleaving};
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with("--tree="))
            tree = arg.substr(7);
        else
            rest.push_back(argv[i]);
    }
    rest.push_back(nullptr);
    return tree.empty() ? DefaultTree() : tree;
}

// Heap allocations during one walk, after a walk that has already warmed every pool.
std::uint64_t AllocationsDuring(Totals (*run)(const std::string&), const std::string& root) {
    run(root);
    std::uint64_t before = AllocationCount();
    run(root);
    return AllocationCount() - before;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    std::string root = TakeTreeArgument(argc, argv, args);
    int nArgs = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&nArgs, args.data());
    if (benchmark::ReportUnrecognizedArguments(nArgs, args.data()))
        return 2;

    TreeTotals made;
    try {
        made = EnsureTree(root);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_walk: %s\n", e.what());
        return 1;
    }
    std::printf("Tree %s: %lld files, %lld bytes, %lld folders, %lld entries in all\n",
                root.c_str(), static_cast<long long>(made.files),
                static_cast<long long>(made.bytes), static_cast<long long>(made.folders),
                static_cast<long long>(made.entries));

    // Both walks once more than needed, so that the cache is warm and every pool is filled;
    // both must agree with each other and with the generator before anything is timed.
    Totals floor = RunFloor(root);
    Totals walker = RunWalker(root);
    Totals generated{made.files, made.bytes};
    if (!(floor == walker) || !(floor == generated)) {
        std::fprintf(stderr,
                     "bench_walk: totals differ\n  floor:     %s\n  walker:    %s\n"
                     "  generated: %s\n",
                     Describe(floor).c_str(), Describe(walker).c_str(),
                     Describe(generated).c_str());
        return 1;
    }

    std::uint64_t walkerAllocs = AllocationsDuring(RunWalker, root);
    std::uint64_t floorAllocs = AllocationsDuring(RunFloor, root);

    benchmark::RegisterBenchmark(kWalkerName, BenchWalk, RunWalker, root, floor)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(kFloorName, BenchWalk, RunFloor, root, walker)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    double tWalker = reporter.Time(kWalkerName);
    double tFloor = reporter.Time(kFloorName);
    auto entries = static_cast<double>(made.entries);
    std::printf("\nwalker  %10.2f ms (median wall time)\n", tWalker);
    std::printf("floor   %10.2f ms (median wall time)\n", tFloor);
    if (tWalker > 0 && tFloor > 0)
        std::printf("ratio walker/floor %.3f (target %.2f: %s)\n", tWalker / tFloor, kTarget,
                    tWalker / tFloor <= kTarget ? "met" : "missed");
    std::printf("heap allocations in one walk: walker %llu (%.4f per entry, %.2f per folder), "
                "floor %llu\n",
                static_cast<unsigned long long>(walkerAllocs), walkerAllocs / entries,
                static_cast<double>(walkerAllocs) / static_cast<double>(made.folders + 1),
                static_cast<unsigned long long>(floorAllocs));
    return reporter.failed() ? 1 : 0;
}
