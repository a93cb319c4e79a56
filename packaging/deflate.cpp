// The deflate encoder of deflate.h.

#include "packaging/deflate.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Turns a byte string into a single deflate block, greedily. At each position the encoder follows
// a chain of earlier positions with the same three-byte hash and writes the longest repeat found
// as a length and distance, or else the byte itself. All output passes through one BitWriter,
// which carries unfinished bits from one call to the next, so calls must follow the order of the
// stream: block header, symbols, end of block, Finish.
constexpr std::size_t kWindow = 32768;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr int kMaxCandidates = 64; // Positions tried for each match, newest first.

constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Bits go out least significant first, as deflate packs them; Huffman codes are reversed
// into that order.
class BitWriter {
public:
    // The value must fit in count bits, since higher ones would mix into whatever is written next.
    // At most 7 bits stay behind between calls.
    void Bits(std::uint32_t value, int count) {
        m_nAccumulator |= static_cast<std::uint64_t>(value) << m_nBits;
        m_nBits += count;
        while (m_nBits >= 8) {
            m_out.push_back(static_cast<char>(m_nAccumulator & 0xFF));
            m_nAccumulator >>= 8;
            m_nBits -= 8;
        }
    }
    // Distance code 13 in 5 bits, 01101, goes to Bits as 10110, so its top bit comes out first.
    void Code(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i)
            reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Bits(reversed, length);
    }
    // Pads the last partial byte with zero bits and hands over the buffer, so it is the last call.
    std::string Finish() {
        if (m_nBits > 0)
            m_out.push_back(static_cast<char>(m_nAccumulator & 0xFF));
        m_nAccumulator = 0;
        m_nBits = 0;
        return std::move(m_out);
    }

private:
    std::string m_out;
    std::uint64_t m_nAccumulator = 0;
    int m_nBits = 0;
};

// The fixed literal/length code of a symbol from 0 to 287.
void LiteralOrLength(BitWriter& out, int symbol) {
    if (symbol < 144)
        out.Code(0x30 + symbol, 8);
    else if (symbol < 256)
        out.Code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        out.Code(symbol - 256, 7);
    else
        out.Code(0xC0 + symbol - 280, 8);
}

// The index of the last base in the table that is at most value.
template <std::size_t N> int Bucket(const std::array<int, N>& bases, int value) {
    int index = 0;
    while (index + 1 < static_cast<int>(N) && bases[index + 1] <= value)
        ++index;
    return index;
}

// Length 20 falls in bucket 12 (base 19): symbol 269, then 1 in two extra bits. Distance 100 falls
// in bucket 13 (base 97): code 13, then 3 in five extra bits.
void Match(BitWriter& out, int length, int distance) {
    int lengthCode = Bucket(kLengthBase, length);
    LiteralOrLength(out, 257 + lengthCode);
    out.Bits(length - kLengthBase[lengthCode], kLengthExtra[lengthCode]);
    int distanceCode = Bucket(kDistanceBase, distance);
    out.Code(distanceCode, 5);
    out.Bits(distance - kDistanceBase[distanceCode], kDistanceExtra[distanceCode]);
}

// Reads three bytes from at, which must exist. The result has 15 bits, one slot each in the 0x8000
// heads; different triples can share a hash, so candidates are still compared byte by byte.
std::uint32_t Hash(std::string_view raw, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(raw[at + i] & 0xFF); };
    return ((byte(0) << 10) ^ (byte(1) << 5) ^ byte(2)) & 0x7FFF;
}

} // namespace

std::string Deflate(std::string_view raw) {
    BitWriter out;
    out.Bits(1, 1); // The only block, and the last.
    out.Bits(1, 2); // Fixed Huffman codes.
    // Each hash's newest position, and for each position the one before it with the same
    // hash; both as position + 1, so that 0 means none.
    std::vector<std::size_t> head(0x8000, 0);
    std::vector<std::size_t> previous(raw.size(), 0);
    auto insert = [&](std::size_t at) {
        if (at + kMinMatch > raw.size())
            return;
        std::uint32_t hash = Hash(raw, at);
        // The old head must be saved before it is overwritten, or the chain is lost.
        previous[at] = head[hash];
        head[hash] = at + 1;
    };
    std::size_t at = 0;
    while (at < raw.size()) {
        std::size_t bestLength = 0, bestDistance = 0;
        if (at + kMinMatch <= raw.size()) {
            std::size_t limit = std::min(kMaxMatch, raw.size() - at);
            std::size_t candidate = head[Hash(raw, at)];
            for (int tries = 0; candidate != 0 && tries < kMaxCandidates; ++tries) {
                std::size_t from = candidate - 1;
                // Chains run from newest to oldest, so all later candidates are farther still.
                if (at - from > kWindow)
                    break;
                std::size_t length = 0;
                // The source may run into the bytes being coded: in "aaaaa" the first a is a
                // literal and the rest a match of length 4 at distance 1.
                while (length < limit && raw[from + length] == raw[at + length])
                    ++length;
                // On equal lengths the nearer candidate stays, which never needs more distance
                // bits.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = at - from;
                    if (length == limit)
                        break;
                }
                candidate = previous[from];
            }
        }
        if (bestLength >= kMinMatch) {
            Match(out, static_cast<int>(bestLength), static_cast<int>(bestDistance));
            // Positions inside the match are entered too, so later matches can start there.
            for (std::size_t i = 0; i < bestLength; ++i)
                insert(at + i);
            at += bestLength;
        } else {
            LiteralOrLength(out, raw[at] & 0xFF);
            insert(at);
            ++at;
        }
    }
    LiteralOrLength(out, 256); // End of block.
    return out.Finish();
}
