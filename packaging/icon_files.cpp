// The desktop icons drawn from the program's icon art (res/icon.cpp); see icon_files.h.

#include "packaging/icon_files.h"

#include "packaging/deflate.h"
#include "res/icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels; // Row by row, top row first.
};

Rgba FromArgb(unsigned int argb) {
    return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
            static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
}

Image FromPixelArt(const IconImage& art) {
    Image image{art.cx, art.cy, {}};
    image.pixels.reserve(static_cast<std::size_t>(art.cx) * static_cast<std::size_t>(art.cy));
    for (int y = 0; y < art.cy; ++y) {
        // A row shorter than the image reads as transparent past its end, never beyond it.
        std::string_view row = art.rows[y];
        for (std::size_t x = 0; x < static_cast<std::size_t>(art.cx); ++x)
            image.pixels.push_back(FromArgb(IconPixelArgb(x < row.size() ? row[x] : ' ')));
    }
    return image;
}

// The picture as shapes, on the 32-unit grid of the large pixel art. Angles are in degrees
// clockwise from twelve o'clock, as on a clock face.
namespace pie {

constexpr double kCentre = 16.0;
constexpr double kOuter = 15.2;          // The outer edge of the black outline.
constexpr double kInner = 14.0;          // The inner edge of the outline: the yellow face.
constexpr double kSliceEnd = 30.0;       // The red slice runs from twelve to one o'clock.
constexpr double kSliceLine = 4.0 / 3.0; // Width of the black lines along the slice's sides.
constexpr double kRimMiddle = 135.0;     // The rim is thickest at half past four...
constexpr double kRimHalfSpan = 60.0;    // ...and runs out 60 degrees to either side...
constexpr double kRimThickness = 2.4;    // ...from this thickness inside the outline.
constexpr int kRimInnerPoints = 24;      // Points along the rim's inner edge in the SVG.

// The palette characters of the pixel art, so that both drawings use the same colours.
constexpr char kOutline = '0';
constexpr char kFace = 'b';
constexpr char kSlice = '9';
constexpr char kRim = 'f';

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// How far the rim reaches in from the outline at an angle; zero outside the rim.
double RimDepth(double degrees) {
    double offset = std::abs(degrees - kRimMiddle);
    if (offset >= kRimHalfSpan)
        return 0.0;
    return kRimThickness * std::cos(Radians(offset) * 90.0 / kRimHalfSpan);
}

struct Point {
    double x;
    double y;
};

Point AtAngle(double degrees, double radius) {
    return {kCentre + radius * std::sin(Radians(degrees)),
            kCentre - radius * std::cos(Radians(degrees))};
}

// Whether a point lies on the line from the centre out to the outline at an angle.
bool OnSliceLine(double dx, double dy, double degrees) {
    double along = dx * std::sin(Radians(degrees)) - dy * std::cos(Radians(degrees));
    double across = dx * std::cos(Radians(degrees)) + dy * std::sin(Radians(degrees));
    return along >= 0.0 && along <= kInner && std::abs(across) <= kSliceLine / 2.0;
}

// The palette character of the point (x, y) of the grid; ' ' outside the disc. The order of
// the tests is the order in which the SVG paints its shapes, last painted first.
char ColourAt(double x, double y) {
    double dx = x - kCentre;
    double dy = y - kCentre;
    double distance = std::hypot(dx, dy);
    if (distance > kOuter)
        return ' ';
    if (distance > kInner)
        return kOutline;
    double degrees = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
    if (degrees < 0.0)
        degrees += 360.0;
    double rim = RimDepth(degrees);
    if (rim > 0.0 && distance > kInner - rim)
        return kRim;
    if (OnSliceLine(dx, dy, 0.0) || OnSliceLine(dx, dy, kSliceEnd))
        return kOutline;
    if (degrees <= kSliceEnd)
        return kSlice;
    return kFace;
}

} // namespace pie

// Renders the shapes at size x size pixels, averaging an 8 x 8 grid of samples per pixel.
Image FromShapes(int size) {
    constexpr int kSamples = 8;
    Image image{size, size, {}};
    double unit = 32.0 / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned int r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    double gx = (x + (sx + 0.5) / kSamples) * unit;
                    double gy = (y + (sy + 0.5) / kSamples) * unit;
                    Rgba c = FromArgb(IconPixelArgb(pie::ColourAt(gx, gy)));
                    if (c.a == 0)
                        continue;
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++covered;
                }
            }
            Rgba out;
            if (covered != 0) {
                out.r = static_cast<std::uint8_t>((r + covered / 2) / covered);
                out.g = static_cast<std::uint8_t>((g + covered / 2) / covered);
                out.b = static_cast<std::uint8_t>((b + covered / 2) / covered);
                out.a = static_cast<std::uint8_t>((covered * 255 + kSamples * kSamples / 2) /
                                                  (kSamples * kSamples));
            }
            image.pixels.push_back(out);
        }
    }
    return image;
}

std::string Number(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.3f", value);
    std::string result = text.data();
    while (result.back() == '0')
        result.pop_back();
    if (result.back() == '.')
        result.pop_back();
    return result;
}

std::string Hex(char pixel) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%06x", IconPixelArgb(pixel) & 0xFFFFFFu);
    return text.data();
}

std::string Element(std::string_view name, std::string_view attributes) {
    return "  <" + std::string(name) + " " + std::string(attributes) + "/>\n";
}

std::string Svg() {
    using namespace pie;
    std::string c = Number(kCentre);
    Point sliceTop = AtAngle(0.0, kInner);
    Point sliceEnd = AtAngle(kSliceEnd, kInner);
    Point rimStart = AtAngle(kRimMiddle - kRimHalfSpan, kInner);
    Point rimEnd = AtAngle(kRimMiddle + kRimHalfSpan, kInner);

    std::string rim = "M" + Number(rimStart.x) + "," + Number(rimStart.y) + " A" + Number(kInner) +
                      "," + Number(kInner) + " 0 0 1 " + Number(rimEnd.x) + "," + Number(rimEnd.y);
    for (int i = 1; i < kRimInnerPoints; ++i) {
        double degrees = kRimMiddle + kRimHalfSpan - 2.0 * kRimHalfSpan * i / kRimInnerPoints;
        Point p = AtAngle(degrees, kInner - RimDepth(degrees));
        rim += " L" + Number(p.x) + "," + Number(p.y);
    }
    rim += " Z";

    std::string slice = "M" + c + "," + c + " L" + Number(sliceTop.x) + "," + Number(sliceTop.y) +
                        " A" + Number(kInner) + "," + Number(kInner) + " 0 0 1 " +
                        Number(sliceEnd.x) + "," + Number(sliceEnd.y) + " Z";
    // Two separate strokes with plain ends, so that no mitred corner pokes out at the centre.
    std::string lines = "M" + c + "," + c + " L" + Number(sliceTop.x) + "," + Number(sliceTop.y) +
                        " M" + c + "," + c + " L" + Number(sliceEnd.x) + "," + Number(sliceEnd.y);

    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- The Cobbleby icon of res/icon.cpp, written by packaging/make-icons.sh. -->\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
        "viewBox=\"0 0 32 32\">\n";
    svg += Element("circle", "cx=\"" + c + "\" cy=\"" + c + "\" r=\"" + Number(kOuter) +
                                 "\" fill=\"" + Hex(kOutline) + "\"");
    svg += Element("circle", "cx=\"" + c + "\" cy=\"" + c + "\" r=\"" + Number(kInner) +
                                 "\" fill=\"" + Hex(kFace) + "\"");
    svg += Element("path", "d=\"" + slice + "\" fill=\"" + Hex(kSlice) + "\"");
    svg += Element("path", "d=\"" + lines + "\" fill=\"none\" stroke=\"" + Hex(kOutline) +
                               "\" stroke-width=\"" + Number(kSliceLine) + "\"");
    svg += Element("path", "d=\"" + rim + "\" fill=\"" + Hex(kRim) + "\"");
    svg += "</svg>\n";
    return svg;
}

// PNG, its image data compressed by the small encoder of deflate.h: the same image always gives
// the same bytes, everywhere.
std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::uint32_t Adler32(std::string_view bytes) {
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift));
}

void PutChunk(std::string& out, std::string_view type, std::string_view data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type);
    body.append(data);
    out.append(body);
    PutBigEndian(out, Crc32(body));
}

std::string Zlib(std::string_view raw) {
    std::string out = {'\x78', '\x01'};
    out += Deflate(raw);
    PutBigEndian(out, Adler32(raw));
    return out;
}

std::string Png(const Image& image) {
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.width));
    PutBigEndian(header, static_cast<std::uint32_t>(image.height));
    header += {'\x08', '\x06', '\x00', '\x00', '\x00'}; // 8-bit RGBA, no interlace.

    std::string raw;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back('\x00'); // No filter.
        for (int x = 0; x < image.width; ++x) {
            const Rgba& p = image.pixels[static_cast<std::size_t>(y * image.width + x)];
            raw += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b),
                    static_cast<char>(p.a)};
        }
    }

    std::string out = "\x89PNG\r\n\x1a\n";
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", Zlib(raw));
    PutChunk(out, "IEND", "");
    return out;
}

// The Windows icon file (ICO): a directory of the images, then each image. The smaller ones are
// device-independent bitmaps as the icon resource keeps them (32-bit colour with alpha, bottom
// row first, the height counting the colour and the mask both, then the one-bit mask that
// marks the transparent pixels); the 256 pixel one is a PNG, as Windows takes an image that
// large.
void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

std::string IconBitmap(const Image& image) {
    std::string out;
    int maskRow = ((image.width + 31) / 32) * 4;
    std::uint32_t colourBytes = static_cast<std::uint32_t>(image.width * image.height * 4);
    std::uint32_t maskBytes = static_cast<std::uint32_t>(maskRow * image.height);
    for (std::uint32_t value : {40u, static_cast<std::uint32_t>(image.width),
                                static_cast<std::uint32_t>(2 * image.height)})
        PutLittleEndian(out, value, 4);
    PutLittleEndian(out, 1, 2);  // planes
    PutLittleEndian(out, 32, 2); // bits a pixel
    for (std::uint32_t value : {0u, colourBytes + maskBytes, 0u, 0u, 0u, 0u})
        PutLittleEndian(out, value, 4);
    std::string mask(maskBytes, '\0');
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgba& p = image.pixels[static_cast<std::size_t>(y * image.width + x)];
            out += {static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r),
                    static_cast<char>(p.a)};
            if (p.a == 0)
                mask[static_cast<std::size_t>((image.height - 1 - y) * maskRow + x / 8)] |=
                    static_cast<char>(0x80 >> (x % 8));
        }
    }
    return out + mask;
}

std::string Ico(const std::vector<Image>& images) {
    std::string directory, data;
    PutLittleEndian(directory, 0, 2); // reserved
    PutLittleEndian(directory, 1, 2); // an icon, not a cursor
    PutLittleEndian(directory, static_cast<std::uint32_t>(images.size()), 2);
    std::size_t offset = 6 + 16 * images.size();
    for (const Image& image : images) {
        std::string bytes = image.width >= 256 ? Png(image) : IconBitmap(image);
        // A width or height of 256 is written as 0.
        directory.push_back(static_cast<char>(image.width & 0xFF));
        directory.push_back(static_cast<char>(image.height & 0xFF));
        directory.push_back('\0'); // no palette
        directory.push_back('\0'); // reserved
        PutLittleEndian(directory, 1, 2);
        PutLittleEndian(directory, 32, 2);
        PutLittleEndian(directory, static_cast<std::uint32_t>(bytes.size()), 4);
        PutLittleEndian(directory, static_cast<std::uint32_t>(offset + data.size()), 4);
        data += bytes;
    }
    return directory + data;
}

} // namespace

std::vector<IconFile> IconFiles() {
    return {
        {"hicolor/16x16/apps/cobbleby.png", Png(FromPixelArt(IconImageSmall()))},
        {"hicolor/32x32/apps/cobbleby.png", Png(FromPixelArt(IconImageLarge()))},
        {"hicolor/48x48/apps/cobbleby.png", Png(FromShapes(48))},
        {"hicolor/scalable/apps/cobbleby.svg", Svg()},
    };
}

std::string WindowsIcon() {
    return Ico({FromPixelArt(IconImageSmall()), FromPixelArt(IconImageLarge()), FromShapes(48),
                FromShapes(256)});
}
