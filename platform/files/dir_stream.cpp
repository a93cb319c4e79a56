#include "platform/files/dir_stream.h"

#include <cstddef>
#include <new>
#include <span>
#include <unistd.h>
#include <vector>

#include "platform/files/entry_batch.h"
#include "platform/files/per_thread.h"

namespace {

// Large enough that a directory of a few hundred entries is one system call; small enough
// that a walk holding one batch per level of a 2,000-level chain stays modest.
constexpr std::size_t kBatchSize = 32 * 1024;

// Released batches are kept for the next directory, so a walk allocates a batch per level of
// depth rather than per folder. Each thread keeps its own, as read-ahead workers list folders
// too.
using SparedBatches = PerThread<std::vector<std::unique_ptr<char[]>>>;

std::unique_ptr<char[]> TakeBatch() {
    auto& spared = SparedBatches::Get();
    if (spared.empty())
        return std::make_unique<char[]>(kBatchSize);
    auto batch = std::move(spared.back());
    spared.pop_back();
    return batch;
}

// A batch that cannot be kept, for want of memory to keep it in, is freed.
void SpareBatch(std::unique_ptr<char[]> batch) noexcept {
    if (!batch)
        return;
    try {
        auto& spared = SparedBatches::Get();
        if (spared.size() < 16)
            spared.push_back(std::move(batch));
    } catch (const std::bad_alloc&) {
    }
}

} // namespace

// A stream made without a descriptor takes its batch when it is first attached.
DirStream::DirStream(UniqueFd fd)
    : m_fd(std::move(fd)), m_batch(m_fd.valid() ? TakeBatch() : nullptr) {}

DirStream::~DirStream() {
    SpareBatch(std::move(m_batch));
}

bool DirStream::Refill() {
    if (m_end || !m_fd.valid())
        return false;
    long n = ReadEntryBatch(m_fd.get(), std::span(m_batch.get(), kBatchSize));
    if (n <= 0) {
        m_end = true;
        return false;
    }
    m_pos = 0;
    m_len = static_cast<std::size_t>(n);
    return true;
}

bool DirStream::Next(DirEntry& entry) {
    if (m_pos >= m_len && !Refill())
        return false;
    BatchRecord record = RecordAt(m_batch.get(), m_pos);
    m_pos += record.length;
    m_resumeAt = record.next;
    entry.name = record.name;
    entry.type = record.type;
    return true;
}

UniqueFd DirStream::Release() {
    SpareBatch(std::move(m_batch));
    m_pos = m_len = 0;
    return std::move(m_fd);
}

bool DirStream::Reattach(UniqueFd fd) {
    if (lseek(fd.get(), m_resumeAt, SEEK_SET) < 0)
        return false;
    m_batch = TakeBatch();
    m_fd = std::move(fd);
    return true;
}

bool DirStream::Seek(off_t position) {
    if (!m_fd.valid() || lseek(m_fd.get(), position, SEEK_SET) < 0)
        return false;
    m_pos = m_len = 0;
    m_end = false;
    m_resumeAt = position;
    return true;
}
