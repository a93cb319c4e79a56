#pragma once

// Name patterns of the find service: '*' matches any run of characters, '?' any one
// character, and a trailing ".*" also matches a name without a dot, so "*.*" matches every
// name. Characters are stepped over as the selected code page defines them. Matching is exact
// in case, as names are on this system.

#include <string_view>

bool MatchesPattern(std::string_view pattern, std::string_view name);

// True for a pattern that matches every name, which lets the find service skip matching.
bool MatchesEverything(std::string_view pattern);
