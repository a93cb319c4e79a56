#include "platform/win/text_growth.h"

TextGrowth TextGrowthOfStatic(DWORD style) {
    switch (style & SS_TYPEMASK) {
    case SS_LEFT:
        return TextGrowth::Rightward;
    case SS_RIGHT:
        return TextGrowth::Leftward;
    case SS_CENTER:
        return TextGrowth::BothWays;
    default:
        return TextGrowth::None;
    }
}
