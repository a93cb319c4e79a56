// The command-line tail under every code page: the tail of any raw line follows the splitting
// rules, and the line rebuilt from a program name and arguments gives back exactly the
// arguments joined by blanks.

#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/text/cmdline.h"

namespace {

bool IsBlank(char c) {
    auto b = static_cast<unsigned char>(c);
    return b >= 0x01 && b <= 0x20;
}

// Where the tail starts, from the rules: a quoted name runs to the next quote found character
// by character (with none the tail is empty); an unquoted one to the first byte at or below
// 0x20; then blanks are skipped.
std::size_t ExpectedTailStart(std::string_view raw) {
    std::size_t p = 0;
    if (!raw.empty() && raw[0] == '"') {
        p = raw.size();
        for (std::size_t start : fuzz::CharStarts(raw.substr(1))) {
            if (raw[1 + start] == '"') {
                p = start + 2;
                break;
            }
        }
        if (p == raw.size())
            return p;
    } else {
        while (p < raw.size() && static_cast<unsigned char>(raw[p]) > 0x20)
            ++p;
    }
    while (p < raw.size() && IsBlank(raw[p]))
        ++p;
    return p;
}

void CheckTail(std::string_view raw) {
    std::string_view tail = CommandLineTail(raw);
    std::size_t start = ExpectedTailStart(raw);
    FUZZ_CHECK(tail.data() == raw.data() + start);
    FUZZ_CHECK(tail.size() == raw.size() - start);
    FUZZ_CHECK(tail.empty() || !IsBlank(tail[0]));
}

// The folder inside one pair of quotes is a part of the tail that holds no quote, between the
// pair; any other tail is the folder as it is.
void CheckUnquoted(std::string_view tail) {
    std::string_view folder = UnquotedFolder(tail);
    FUZZ_CHECK(folder.data() >= tail.data());
    FUZZ_CHECK(folder.data() + folder.size() <= tail.data() + tail.size());
    if (folder.data() == tail.data()) {
        FUZZ_CHECK(folder.size() == tail.size());
        return;
    }
    FUZZ_CHECK(folder.find('"') == std::string_view::npos);
    FUZZ_CHECK(folder.data()[-1] == '"' && folder.data()[folder.size()] == '"');
}

// The rest of the input, cut at NUL bytes: the program name, then each argument.
void CheckRebuild(std::string_view rest) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (;;) {
        std::size_t nul = rest.find('\0', from);
        pieces.emplace_back(rest.substr(from, nul == std::string_view::npos ? nul : nul - from));
        if (nul == std::string_view::npos)
            break;
        from = nul + 1;
    }
    std::vector<const char*> args;
    std::string joined;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        args.push_back(pieces[i].c_str());
        joined += (i > 1 ? " " : "") + pieces[i];
    }
    std::size_t lead = 0;
    while (lead < joined.size() && IsBlank(joined[lead]))
        ++lead;

    std::string raw = RebuildCommandLine(pieces[0], args);
    FUZZ_CHECK(!raw.empty() && raw[0] == '"');
    CheckTail(raw);
    FUZZ_CHECK(CommandLineTail(raw) == std::string_view(joined).substr(lead));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = fuzz::TakeCodePage({data, size});
    CheckTail(rest);
    CheckUnquoted(CommandLineTail(rest));
    CheckRebuild(rest);
    return 0;
}
