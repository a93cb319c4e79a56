// How the read-ahead's workers open the folders queued for them: as one name in the descriptor
// of the folder that holds them, kept open meanwhile, refusing a link, so that a folder swapped
// for a link after its parent was listed is never read through the link.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "fixture.h"
#include "platform/base/unique_fd.h"
#include "platform/files/dir_stream.h"
#include "platform/files/listing.h"
#include "platform/files/read_ahead.h"

namespace {

bool Holds(const Listing& listing, std::string_view name) {
    for (std::size_t i = 0; i < listing.size(); ++i) {
        if (listing.at(i).name == name)
            return true;
    }
    return false;
}

UniqueFd OpenFolder(int dirfd, const char* name) {
    return UniqueFd(openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

struct Swap {
    const char* name;
    bool swapped;
};

class WorkerOpens : public ::testing::TestWithParam<Swap> {};

// The walker lists a, and queues its subfolder b with a's descriptor; b may have been swapped
// meanwhile for a link to a folder outside the tree. The workers read b, and c below it through
// b's descriptor, or, where b is a link, nothing.
TEST_P(WorkerOpens, AFolderIsOpenedInItsParentAndNeverThroughALink) {
    TempTree t;
    TempTree outside;
    t.File("a/b/f", 100);
    t.File("a/b/c/g", 200);
    outside.File("huge", 1LL << 40);
    outside.File("c/elsewhere", 1);
    // A folder changed within the coarse clock's current tick is not read ahead.
    usleep(20000);
    ReadAhead ahead;
    ahead.SetWorkers(2);
    UniqueFd root = OpenFolder(AT_FDCWD, t.str().c_str());
    UniqueFd a = OpenFolder(root.get(), "a");
    ASSERT_TRUE(root && a);
    std::uint64_t session = ahead.Begin(root.get());
    ASSERT_NE(session, 0u);
    Listing listing;
    {
        DirStream stream(UniqueFd(fcntl(a.get(), F_DUPFD_CLOEXEC, 0)));
        listing.ReadFrom(stream, ReadAhead::kListingCap);
    }
    ASSERT_EQ(listing.descended(), 1u);
    if (GetParam().swapped) {
        std::filesystem::rename(t / "a/b", t / "moved");
        std::filesystem::create_directory_symlink(outside.str(), t / "a/b");
    }
    ahead.Queue(session, "a", "", listing, a.get());
    // Time for the workers to read both; a folder still queued is the walker's to read.
    usleep(100000);
    ReadAhead::Stamp stamp;
    std::string order;
    std::unique_ptr<Listing> b = ahead.Take(session, "a/b", stamp, order);
    std::unique_ptr<Listing> c = ahead.Take(session, "a/b/c", stamp, order);
    if (GetParam().swapped) {
        EXPECT_FALSE(b && Holds(*b, "huge"));
        EXPECT_FALSE(c && Holds(*c, "elsewhere"));
    } else {
        ASSERT_TRUE(b && c);
        EXPECT_TRUE(Holds(*b, "f") && Holds(*b, "c"));
        EXPECT_TRUE(Holds(*c, "g"));
    }
    ahead.Stop();
    EXPECT_EQ(DescriptorsInto(t.root()), 2); // root's and a's own
}

INSTANTIATE_TEST_SUITE_P(Swaps, WorkerOpens,
                         ::testing::Values(Swap{"AFolder", false}, Swap{"ALink", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
