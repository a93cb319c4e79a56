/*
 * Numbers each listed name from a rising count, which Take compares to choose between the two
 * names one search string can mean.
 */
#include "platform/files/pending_names.h"

void PendingNames::Listed(std::string_view name) {
    // A name listed again gets a new, higher number.
    m_order.insert_or_assign(std::string(name), ++m_listed);
}

void PendingNames::Walked(std::string_view name) {
    if (!m_order.empty())
        m_order.erase(std::string(name));
}

std::string_view PendingNames::Take(const LeafReading& reading) {
    if (m_order.empty())
        return {};
    auto plain = reading.leaf.empty() ? m_order.end() : m_order.find(std::string(reading.leaf));
    auto own = reading.leafWithSeparator.empty()
                   ? m_order.end()
                   : m_order.find(std::string(reading.leafWithSeparator));
    bool takeOwn = own != m_order.end() && (plain == m_order.end() || own->second > plain->second);
    auto taken = takeOwn ? own : plain;
    if (taken == m_order.end())
        return {};
    // The view is taken from the reading, not from the map's key, which the erase below destroys.
    std::string_view name = takeOwn ? reading.leafWithSeparator : reading.leaf;
    m_order.erase(taken);
    return name;
}
