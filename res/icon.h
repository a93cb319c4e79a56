#pragma once

// Icon 128, the program icon, as pixel art in the standard 16-colour palette. Each row is a
// string of exactly cx characters, one per pixel: '0'-'9' and 'a'-'f' name palette entries 0
// to 15, and ' ' is transparent. The art is static data owned by the program; nothing frees it.

struct IconImage {
    int cx;
    int cy;
    const char* const* rows;
};

const IconImage& IconImageLarge(); // 32 x 32
const IconImage& IconImageSmall(); // 16 x 16

// The colour of one pixel character as 0xAARRGGBB; 0 (transparent) for ' ' and anything
// that is not a palette character.
unsigned int IconPixelArgb(char pixel);
