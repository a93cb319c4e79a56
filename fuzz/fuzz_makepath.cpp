// The path join with any folder, name and buffer size: nothing is written past the buffer,
// which is exactly size bytes on the heap so that AddressSanitizer sees one byte too many;
// ERANGE comes exactly when the joined path and its NUL do not fit; and the result is the
// folder, a backslash when its last character is neither '\' nor '/', then the name.

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/text/makepath.h"

namespace {

// The input after the code page: two bytes of buffer size, one byte of flags, then the
// folder and the name, split at the first NUL.
struct Case {
    std::size_t size = 0;
    bool nullDir = false;
    bool nullName = false;
    bool drive = false;
    bool ext = false;
    std::string dir;
    std::string name;
};

Case ParseCase(std::string_view rest) {
    Case c;
    auto byte = [&](std::size_t i) {
        return i < rest.size() ? static_cast<unsigned char>(rest[i]) : 0u;
    };
    c.size = (byte(0) | (byte(1) << 8)) % 1024;
    unsigned flags = byte(2);
    c.nullDir = flags & 1;
    c.nullName = flags & 2;
    c.drive = (flags & 0x3C) == 0x04;
    c.ext = (flags & 0x3C) == 0x08;
    std::string_view text = rest.size() > 3 ? rest.substr(3) : std::string_view();
    std::size_t nul = text.find('\0');
    c.dir = std::string(text.substr(0, nul));
    if (nul != std::string_view::npos)
        c.name = std::string(text.substr(nul + 1, text.find('\0', nul + 1) - nul - 1));
    return c;
}

// Whether a name joined onto dir needs a backslash: dir is not empty and its last character,
// found by stepping from the start, is not the single byte '\\' or '/'.
bool ExpectedSeparator(std::string_view dir) {
    std::vector<std::size_t> starts = fuzz::CharStarts(dir);
    if (starts.empty())
        return false;
    std::size_t last = starts.back();
    return !(dir.size() - last == 1 && (dir[last] == '\\' || dir[last] == '/'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Case c = ParseCase(fuzz::TakeCodePage({data, size}));
    const char* dir = c.nullDir ? nullptr : c.dir.c_str();
    const char* name = c.nullName ? nullptr : c.name.c_str();
    std::string_view dirText = c.nullDir ? std::string_view() : std::string_view(c.dir);
    bool separator = ExpectedSeparator(dirText);
    FUZZ_CHECK(NeedsSeparator(dirText) == separator);
    std::string expected = std::string(dirText) + (separator ? "\\" : "") + (name ? name : "");

    auto buffer = std::make_unique<char[]>(c.size);
    int rc =
        _makepath_s(buffer.get(), c.size, c.drive ? "C:" : nullptr, dir, name, c.ext ? ".txt" : "");

    if (c.size == 0) {
        FUZZ_CHECK(rc == ERANGE || rc == EINVAL);
        return 0;
    }
    if (c.drive || c.ext) {
        FUZZ_CHECK(rc == EINVAL);
        FUZZ_CHECK(buffer[0] == '\0');
        return 0;
    }
    if (expected.size() + 1 > c.size) {
        FUZZ_CHECK(rc == ERANGE);
        FUZZ_CHECK(buffer[0] == '\0');
        return 0;
    }
    FUZZ_CHECK(rc == 0);
    FUZZ_CHECK(std::memcmp(buffer.get(), expected.data(), expected.size()) == 0);
    FUZZ_CHECK(buffer[expected.size()] == '\0');
    return 0;
}
