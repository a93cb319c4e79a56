#include "platform/files/win32/name_keys.h"

#include <charconv>

namespace {

constexpr std::string_view kKeyOpen = "<:";
constexpr char kKeyClose = '>';

} // namespace

NameKeys& NameKeys::Process() {
    static NameKeys table;
    return table;
}

std::string NameKeys::KeyFor(std::wstring_view name) {
    auto it = m_indices.find(name);
    if (it == m_indices.end()) {
        it = m_indices.emplace(std::wstring(name), m_names.size()).first;
        try {
            m_names.push_back(&it->first);
        } catch (...) {
            // A name in the map without its index would make a key that names nothing.
            m_indices.erase(it);
            throw;
        }
    }
    return std::string(kKeyOpen) + std::to_string(it->second) + kKeyClose;
}

std::size_t NameKeys::Parse(std::string_view text, const std::wstring** name) const {
    *name = nullptr;
    if (!text.starts_with(kKeyOpen))
        return 0;
    std::size_t close = text.find_first_not_of("0123456789", kKeyOpen.size());
    if (close == kKeyOpen.size() || close == std::string_view::npos || text[close] != kKeyClose)
        return 0;
    std::string_view digits = text.substr(kKeyOpen.size(), close - kKeyOpen.size());
    std::size_t index = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // A leading zero or an index past any size is a key this table never gave.
    bool canonical = error == std::errc() && end == digits.data() + digits.size() &&
                     (digits.size() == 1 || digits[0] != '0');
    if (canonical && index < m_names.size())
        *name = m_names[index];
    return close + 1;
}
