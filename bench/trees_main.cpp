// bench_trees FOLDER [NAME...]: makes bench/compare's fixture trees T1, T2 and T3 (or those
// named, among them the memory pass's src200k, empty200k, src2m, wide100k and flat5m) under
// FOLDER, each in a subfolder of its name, reusing any already complete. For each it
// prints a line "NAME files bytes folders entries", the totals by the counting rules, so that the
// script can check the programs it times against what was made.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "bench/tree_gen.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr, "usage: %s FOLDER [T1|T2|T3|walk|src200k|empty200k|src2m|wide100k|flat5m]...\n",
            argv[0]);
        return 2;
    }
    std::string base = argv[1];
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty())
        names = {"T1", "T2", "T3"};
    for (const std::string& name : names) {
        std::optional<TreeShape> shape = TreeShapeNamed(name);
        if (!shape) {
            std::fprintf(stderr, "bench_trees: no tree is called %s\n", name.c_str());
            return 2;
        }
        try {
            TreeTotals t = EnsureTree(base + "/" + name, *shape);
            std::printf("%s %lld %lld %lld %lld\n", name.c_str(), static_cast<long long>(t.files),
                        static_cast<long long>(t.bytes), static_cast<long long>(t.folders),
                        static_cast<long long>(t.entries));
            std::fflush(stdout);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_trees: %s\n", e.what());
            return 1;
        }
    }
    return 0;
}
