#pragma once

// The benchmark's fixture: a deterministic tree of about 100,000 files in about 4,000 folders,
// made once under a folder and reused while its marker file says it is complete.
//
// The tree mixes small apparent sizes (files are sized with ftruncate, so they cost no disk
// blocks), depths of one to seven, and names of one to about seventy bytes. A few names begin
// with '.', files and whole folders both, and a few entries are symbolic links (to a file, to a
// folder above, and dangling), so that the counting rules are exercised: dot-names are neither
// counted nor descended into, links are never followed and count as files of their own size.

#include <cstdint>
#include <string>

struct TreeTotals {
    std::int64_t files = 0;   // entries the counting rules count as files
    std::int64_t bytes = 0;   // their sizes added up
    std::int64_t folders = 0; // folders walked, the root excluded
    std::int64_t entries = 0; // every name in the tree, dot-names and their contents included
};

// Makes the tree at root, or reuses it when a complete tree of this generator's version is
// already there, and returns its totals as the counting rules give them. A root that exists but
// holds something else, or an unfinished tree, is left alone and reported: it throws
// std::runtime_error with a message naming the folder.
TreeTotals EnsureTree(const std::string& root);
