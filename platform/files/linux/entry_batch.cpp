#include "platform/files/entry_batch.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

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

} // namespace

long ReadEntryBatch(int fd, std::span<char> buffer) {
    return syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
}

BatchRecord RecordAt(const char* batch, std::size_t offset) {
    const auto* d = reinterpret_cast<const dirent64*>(batch + offset);
    return {std::string_view(d->d_name, NameLength(*d)), d->d_type, d->d_off, d->d_reclen};
}
