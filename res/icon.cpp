#include "res/icon.h"

namespace {

// The standard 16-colour palette, in its usual order.
const unsigned int kPalette[16] = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

const char* const kLarge[32] = {
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
};

const char* const kSmall[16] = {
    "                ", "                ", "                ", "                ",
    "                ", "                ", "                ", "                ",
    "                ", "                ", "                ", "                ",
    "                ", "                ", "                ", "                ",
};

const IconImage kLargeImage = {32, 32, kLarge};
const IconImage kSmallImage = {16, 16, kSmall};

} // namespace

const IconImage& IconImageLarge() { return kLargeImage; }
const IconImage& IconImageSmall() { return kSmallImage; }

unsigned int IconPixelArgb(char pixel) {
    if (pixel >= '0' && pixel <= '9')
        return kPalette[pixel - '0'];
    if (pixel >= 'a' && pixel <= 'f')
        return kPalette[pixel - 'a' + 10];
    return 0;
}
