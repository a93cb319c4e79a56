#pragma once

// A small deflate encoder (RFC 1951) for the icon files: matches found through a hash of three
// bytes, coded with the fixed Huffman codes. The icons are mostly runs of one colour and rows
// like the row above, which this finds, so they shrink to a small part of their pixels; the
// same input always gives the same bytes.

#include <string>
#include <string_view>

// The deflate stream of raw, ending with its last block; an empty input gives one empty
// block. No zlib or gzip framing is added.
std::string Deflate(std::string_view raw);
