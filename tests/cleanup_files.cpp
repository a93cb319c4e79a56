// The probe of the find service: enumerations a test opened and never closed.

#include <string>

#include "cleanup.h"
#include "platform/files/find.h"

namespace {

class EnumerationProbe : public LeftoverProbe {
public:
    void Start() override { m_nAtStart = OpenEnumerationCount(); }
    std::string Leftover() override {
        int nLeft = OpenEnumerationCount() - m_nAtStart;
        return nLeft > 0 ? std::to_string(nLeft) + " open enumeration(s)" : std::string();
    }

private:
    int m_nAtStart = 0;
};

const bool g_bRegistered = (AddLeftoverProbe(std::make_unique<EnumerationProbe>()), true);

} // namespace
