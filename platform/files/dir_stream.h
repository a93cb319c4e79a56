#pragma once

// A directory's entries read in large batches (entry_batch.h), in the order the directory
// yields them. A stream can give up its descriptor part-way (Release) and continue later on a
// fresh descriptor of the same directory (Reattach), from the entry after the last one it
// returned; that is how a walk survives a low limit on open descriptors.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <sys/types.h>

#include "platform/base/unique_fd.h"

struct DirEntry {
    std::string_view name;
    unsigned char type; // a DT_ value; DT_UNKNOWN where the file system does not say
};

class DirStream {
public:
    // Takes fd, with a batch to read into; running out of memory for it throws std::bad_alloc
    // with fd closed. Releasing a batch never throws.
    explicit DirStream(UniqueFd fd);
    ~DirStream();
    DirStream(const DirStream&) = delete;
    DirStream& operator=(const DirStream&) = delete;

    // The next entry; false at the end or on a read error, which are not told apart. The
    // name stays valid until the next call, Release or destruction.
    bool Next(DirEntry& entry);

    bool attached() const { return m_fd.valid(); }
    int fd() const { return m_fd.get(); }

    // Hands the descriptor to the caller and frees the batch; a stream without its descriptor
    // returns no entries until it is reattached.
    UniqueFd Release();
    // Continues on fd where the stream stood when it was detached. False if fd cannot be
    // positioned there; the stream then stays detached. Running out of memory for the batch
    // throws std::bad_alloc, fd closed and the stream detached as before.
    bool Reattach(UniqueFd fd);

    // Where the stream stands: the position just after the last entry it returned.
    off_t position() const { return m_resumeAt; }
    // Sets where a stream made without a descriptor begins once it is attached: a position
    // another stream of the same directory stood at.
    void ResumeAt(off_t position) { m_resumeAt = position; }
    // Continues an attached stream from such a position. False if the descriptor cannot be
    // positioned there; the stream then stands where it stood.
    bool Seek(off_t position);

private:
    bool Refill();

    UniqueFd m_fd;
    std::unique_ptr<char[]> m_batch;
    std::size_t m_pos = 0;
    std::size_t m_len = 0;
    bool m_end = false;
    off_t m_resumeAt = 0;
};
