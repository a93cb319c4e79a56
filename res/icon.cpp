#include "res/icon.h"

namespace {

// The standard 16-colour palette, in its usual order.
const unsigned int kPalette[16] = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

// The art is kept one row per line so that it can be read and edited as a picture.
// clang-format off

// A yellow disc in a black outline, a red slice from twelve to one o'clock and a white rim
// at its lower right, like a pie chart.
const char* const kLarge[32] = {
    "                                ",
    "           0000000000           ",
    "         00bbbb09999900         ",
    "       00bbbbbb0999999900       ",
    "      0bbbbbbbb09999990bb0      ",
    "     0bbbbbbbbb09999990bbb0     ",
    "    0bbbbbbbbbb0999990bbbbb0    ",
    "   0bbbbbbbbbbb099990bbbbbbb0   ",
    "   0bbbbbbbbbbb099990bbbbbbb0   ",
    "  0bbbbbbbbbbbb09990bbbbbbbbb0  ",
    "  0bbbbbbbbbbbb0990bbbbbbbbbb0  ",
    " 0bbbbbbbbbbbbb0990bbbbbbbbbbb0 ",
    " 0bbbbbbbbbbbbb090bbbbbbbbbbbf0 ",
    " 0bbbbbbbbbbbbb00bbbbbbbbbbbbf0 ",
    " 0bbbbbbbbbbbbb00bbbbbbbbbbbbf0 ",
    " 0bbbbbbbbbbbbb0bbbbbbbbbbbbbf0 ",
    " 0bbbbbbbbbbbbbbbbbbbbbbbbbbbf0 ",
    " 0bbbbbbbbbbbbbbbbbbbbbbbbbbff0 ",
    " 0bbbbbbbbbbbbbbbbbbbbbbbbbbff0 ",
    " 0bbbbbbbbbbbbbbbbbbbbbbbbbbff0 ",
    " 0bbbbbbbbbbbbbbbbbbbbbbbbbfff0 ",
    "  0bbbbbbbbbbbbbbbbbbbbbbbfff0  ",
    "  0bbbbbbbbbbbbbbbbbbbbbbbfff0  ",
    "   0bbbbbbbbbbbbbbbbbbbbbfff0   ",
    "   0bbbbbbbbbbbbbbbbbbbbffff0   ",
    "    0bbbbbbbbbbbbbbbbbbffff0    ",
    "     0bbbbbbbbbbbbbbbfffff0     ",
    "      0bbbbbbbbbbbbbfffff0      ",
    "       00bbbbbbbbffffff00       ",
    "         00bfffffffff00         ",
    "           0000000000           ",
    "                                ",
};

// The same disc and slice at half the size, for the caption and the task bar: the slice is a
// little wider than its 30 degrees, so that it shows at least one red pixel on each of its
// three top rows.
const char* const kSmall[16] = {
    "                ",
    "     000000     ",
    "   00bb099900   ",
    "  0bbbb0990bb0  ",
    "  0bbbb090bbb0  ",
    " 0bbbbb00bbbbb0 ",
    " 0bbbbb0bbbbbb0 ",
    " 0bbbbbbbbbbbb0 ",
    " 0bbbbbbbbbbbf0 ",
    " 0bbbbbbbbbbbf0 ",
    " 0bbbbbbbbbbff0 ",
    "  0bbbbbbbbff0  ",
    "  0bbbbbbbfff0  ",
    "   00bbbfff00   ",
    "     000000     ",
    "                ",
};

// clang-format on

const IconImage kLargeImage = {32, 32, kLarge};
const IconImage kSmallImage = {16, 16, kSmall};

} // namespace

const IconImage& IconImageLarge() {
    return kLargeImage;
}
const IconImage& IconImageSmall() {
    return kSmallImage;
}

unsigned int IconPixelArgb(char pixel) {
    if (pixel >= '0' && pixel <= '9')
        return kPalette[pixel - '0'];
    if (pixel >= 'a' && pixel <= 'f')
        return kPalette[pixel - 'a' + 10];
    return 0;
}
