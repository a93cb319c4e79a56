#include "platform/files/dir_stream.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <new>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// Large enough that a directory of a few hundred entries is one system call; small enough
// that a walk holding one batch per level of a 2,000-level chain stays modest.
constexpr std::size_t kBatchSize = 32 * 1024;

// A record is its name's NUL-terminated bytes padded to a multiple of 8, so the NUL lies in
// the record's last 8 bytes: only those need searching, as one word where bytes are laid out
// lowest first; elsewhere the name is measured whole.
std::size_t NameLength(const dirent64& d) {
    constexpr std::size_t kNameOffset = offsetof(dirent64, d_name);
    const char* record = reinterpret_cast<const char*>(&d);
    const char* name = record + kNameOffset;
    if constexpr (std::endian::native == std::endian::little) {
        if (d.d_reclen > kNameOffset) {
            std::size_t start = d.d_reclen - 8U;
            std::uint64_t word;
            std::memcpy(&word, record + start, sizeof word);
            // Bytes of the record's fixed fields must not be taken for the NUL.
            if (start < kNameOffset)
                word |= (std::uint64_t{1} << (8 * (kNameOffset - start))) - 1;
            // The lowest byte flagged here is the first zero byte of the word.
            std::uint64_t zeros = (word - 0x0101010101010101U) & ~word & 0x8080808080808080U;
            if (zeros != 0)
                return start + static_cast<std::size_t>(std::countr_zero(zeros)) / 8 - kNameOffset;
        }
    }
    return std::strlen(name);
}

// Released batches are kept for the next directory, so a walk allocates a batch per level of
// depth rather than per folder. Each thread keeps its own, as read-ahead workers list folders
// too.
std::vector<std::unique_ptr<char[]>>& SparedBatches() {
    thread_local std::vector<std::unique_ptr<char[]>> spared;
    return spared;
}

std::unique_ptr<char[]> TakeBatch() {
    auto& spared = SparedBatches();
    if (spared.empty())
        return std::make_unique<char[]>(kBatchSize);
    auto batch = std::move(spared.back());
    spared.pop_back();
    return batch;
}

// A batch that cannot be kept, for want of memory to keep it in, is freed.
void SpareBatch(std::unique_ptr<char[]> batch) noexcept {
    auto& spared = SparedBatches();
    if (!batch || spared.size() >= 16)
        return;
    try {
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
    long n = syscall(SYS_getdents64, m_fd.get(), m_batch.get(), kBatchSize);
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
    auto* d = reinterpret_cast<dirent64*>(m_batch.get() + m_pos);
    m_pos += d->d_reclen;
    m_resumeAt = d->d_off;
    entry.name = std::string_view(d->d_name, NameLength(*d));
    entry.type = d->d_type;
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
