#pragma once

// A directory's entries read from the system a batch at a time, as raw records in a buffer the
// caller owns; dir_stream.h is what the find service reads them through.

#include <cstddef>
#include <span>
#include <string_view>
#include <sys/types.h>

// One record of a batch.
struct BatchRecord {
    std::string_view name; // into the batch, valid while the batch is
    unsigned char type;    // a DT_ value; DT_UNKNOWN where the file system does not say
    off_t next;            // the directory's position just after this entry
    std::size_t length;    // the record's length in the batch: the next record follows it
};

// Reads the next batch of the entries of the directory fd is open on into buffer, continuing
// from where the descriptor stands. Returns the bytes filled with whole records, 0 at the end,
// or a negative number on a read error.
long ReadEntryBatch(int fd, std::span<char> buffer);

// The record at offset in a batch ReadEntryBatch filled; offset is 0 or the end of an earlier
// record, and below the bytes filled.
BatchRecord RecordAt(const char* batch, std::size_t offset);
