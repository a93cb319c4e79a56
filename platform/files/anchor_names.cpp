/*
 * Records names holding '\' as they are listed, then picks which of a reading's two candidate
 * names was meant. Listed must run in enumeration order, since Resolve settles ties by it. Between
 * twins, Resolve marks its pick, so the same reading can next yield the other.
 */
#include "platform/files/anchor_names.h"

#include <cstring>

#include "platform/text/codepage.h"

namespace {

bool HoldsBackslash(std::string_view name) {
    return FindLastSingleByteChar(name, '\\') != std::string_view::npos;
}

bool EndsInBackslash(std::string_view name) {
    return !name.empty() && FindLastSingleByteChar(name, '\\') == name.size() - 1;
}

} // namespace

void AnchorNames::Listed(std::string_view name) {
    if (name.empty())
        return;
    if (std::memchr(name.data(), '\\', name.size()) == nullptr || !HoldsBackslash(name)) {
        // Only a plain name listed after its twin matters here; one listed earlier leaves the flag
        // false.
        if (!m_twins.empty()) {
            auto twin = m_twins.find(std::string(name));
            if (twin != m_twins.end())
                twin->second.plainListedLast = true;
        }
        return;
    }
    m_withBackslash.emplace(name);
    if (EndsInBackslash(name))
        m_twins[std::string(name.substr(0, name.size() - 1))].plainListedLast = false;
}

std::string_view AnchorNames::Resolve(const LeafReading& reading) {
    std::string_view plain = reading.leaf;
    std::string_view own = reading.leafWithSeparator;
    bool ownListed = !own.empty() && m_withBackslash.contains(std::string(own));
    // Listed never stores a name without '\', so such a name passes here without proof of listing.
    bool plainPossible =
        !plain.empty() && (!HoldsBackslash(plain) || m_withBackslash.contains(std::string(plain)));
    if (ownListed && plainPossible) {
        Twins& twins = m_twins[std::string(plain)];
        // With 'a\' listed, then 'a', successive calls give 'a', 'a\', then 'a' again.
        bool takeOwn = twins.ownWalked != twins.plainWalked ? !twins.ownWalked
                                                            : !twins.plainListedLast;
        (takeOwn ? twins.ownWalked : twins.plainWalked) = true;
        return takeOwn ? own : plain;
    }
    if (ownListed)
        return own;
    return plainPossible ? plain : std::string_view();
}
