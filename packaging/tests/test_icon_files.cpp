// The committed desktop icons: byte for byte what the writer (packaging/icon_files.cpp) makes
// from the program's art, and, read back by Qt's own image and XML readers independently of
// that writer, what a desktop would see.

#include "packaging/icon_files.h"
#include "res/icon.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace {

QString IconPath(const char* relative) {
    return QString::fromUtf8(COBBLEBY_ICONS_DIR) + "/hicolor/" + QString::fromUtf8(relative);
}

QImage Load(const char* relative) {
    QImage image(IconPath(relative));
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The art keeps the header's promise: rows of exactly the image's width, of palette characters
// and blanks only. A short row would be read past its end by everything that draws the icon.
TEST(ProgramIconArt, RowsAreExactlyAsWideAsTheImageAndUseThePalette) {
    for (const IconImage* art : {&IconImageSmall(), &IconImageLarge()}) {
        SCOPED_TRACE(art->cx);
        for (int y = 0; y < art->cy; ++y) {
            std::string_view row = art->rows[y];
            EXPECT_EQ(row.size(), static_cast<std::size_t>(art->cx)) << "row " << y;
            EXPECT_EQ(row.find_first_not_of(" 0123456789abcdef"), std::string_view::npos)
                << "row " << y;
        }
    }
}

// Both sizes show the red slice from twelve o'clock to about one, the mark that makes the disc
// the program's: enough red to be seen, and every red pixel within that slice.
TEST(ProgramIconArt, ShowsTheSliceFromTwelveToAboutOneAtBothSizes) {
    for (const IconImage* art : {&IconImageSmall(), &IconImageLarge()}) {
        SCOPED_TRACE(art->cx);
        int red = 0;
        for (int y = 0; y < art->cy; ++y) {
            for (int x = 0; x < art->cx; ++x) {
                if (art->rows[y][x] != '9')
                    continue;
                ++red;
                double dx = x + 0.5 - art->cx / 2.0;
                double dy = y + 0.5 - art->cy / 2.0;
                double degrees = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
                EXPECT_TRUE(degrees > 0.0 && degrees < 50.0)
                    << "red at (" << x << ", " << y << "), " << degrees << " degrees";
            }
        }
        EXPECT_GE(red, art->cx * art->cy / 64);
    }
}

// An image decoded from an icon file is the program's art, pixel for pixel.
void ShowsThePixelArt(const QImage& image, const IconImage& art) {
    ASSERT_FALSE(image.isNull()) << "does not decode";
    ASSERT_EQ(image.width(), art.cx);
    ASSERT_EQ(image.height(), art.cy);
    int differing = 0;
    for (int y = 0; y < art.cy; ++y) {
        ASSERT_EQ(std::string_view(art.rows[y]).size(), static_cast<std::size_t>(art.cx));
        for (int x = 0; x < art.cx; ++x) {
            unsigned int expected = IconPixelArgb(art.rows[y][x]);
            unsigned int actual = image.pixel(x, y);
            if (qAlpha(actual) == 0 && expected == 0)
                continue;
            if (actual != expected && differing++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << actual
                              << ", the art has " << expected;
        }
    }
    EXPECT_EQ(differing, 0);
}

// An image drawn from the shapes (48 and 256 pixels) is not scaled from the art, so it cannot
// match pixel for pixel; but wherever it shows a plain palette colour, the 32 pixel art at the
// same spot should mostly show that colour too. A slice at the wrong angle, a rim on the wrong
// side or a mirrored drawing drops this far below the threshold.
void ShowsThePictureOfTheProgramIcon(const QImage& image, int size) {
    const IconImage& art = IconImageLarge();
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), size);
    ASSERT_EQ(image.height(), size);

    int compared = 0, agreeing = 0, transparentCorners = 0;
    int cornerSize = size / 12;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned int actual = image.pixel(x, y);
            std::string_view row = art.rows[y * 32 / size];
            std::size_t artX = static_cast<std::size_t>(x * 32 / size);
            char pixel = artX < row.size() ? row[artX] : ' ';
            bool corner = (x < cornerSize || x >= size - cornerSize) &&
                          (y < cornerSize || y >= size - cornerSize);
            if (corner && qAlpha(actual) == 0)
                ++transparentCorners;
            if (qAlpha(actual) != 255)
                continue;
            bool plain = false;
            for (char c : std::string("0b9f"))
                plain = plain || actual == IconPixelArgb(c);
            if (!plain)
                continue;
            ++compared;
            if (actual == IconPixelArgb(pixel))
                ++agreeing;
        }
    }
    EXPECT_EQ(transparentCorners, 4 * cornerSize * cornerSize);
    ASSERT_GT(compared, size * size / 2);
    EXPECT_GT(agreeing * 100 / compared, 90) << agreeing << " of " << compared << " agree";
}

// The scalable icon is well-formed SVG on the art's 32-unit grid, drawing with the art's
// palette colours.
void IsWellFormedSvgOnTheArtsGrid() {
    QFile file(IconPath("scalable/apps/cobbleby.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int shapes = 0;
    QString viewBox;
    QStringList fills;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"svg") {
            EXPECT_EQ(xml.namespaceUri(), u"http://www.w3.org/2000/svg");
            viewBox = xml.attributes().value("viewBox").toString();
        } else {
            ++shapes;
            fills << xml.attributes().value("fill").toString();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(viewBox, "0 0 32 32");
    EXPECT_GE(shapes, 4);
    for (char c : std::string("0b9f")) {
        QString colour = QString::asprintf("#%06x", IconPixelArgb(c) & 0xFFFFFFu);
        EXPECT_TRUE(fills.contains(colour)) << "no shape is filled with " << colour.toStdString();
    }
}

// One row per icon file, named after its size: the committed file is byte for byte what the
// writer makes from the art, and Qt's readers see in it what the art shows.
struct IconCase {
    const char* size;
    const char* file; // Below the hicolor folder.
    void (*readBack)();
};

void ReadsBackSmall() {
    ShowsThePixelArt(Load("16x16/apps/cobbleby.png"), IconImageSmall());
}

void ReadsBackLarge() {
    ShowsThePixelArt(Load("32x32/apps/cobbleby.png"), IconImageLarge());
}

void ReadsBack48() {
    ShowsThePictureOfTheProgramIcon(Load("48x48/apps/cobbleby.png"), 48);
}

const IconCase kIconCases[] = {
    {"16x16", "16x16/apps/cobbleby.png", ReadsBackSmall},
    {"32x32", "32x32/apps/cobbleby.png", ReadsBackLarge},
    {"48x48", "48x48/apps/cobbleby.png", ReadsBack48},
    {"scalable", "scalable/apps/cobbleby.svg", IsWellFormedSvgOnTheArtsGrid},
};

class CommittedIconFile : public ::testing::TestWithParam<IconCase> {};

TEST_P(CommittedIconFile, IsWhatTheWriterMakesAndWhatADesktopSees) {
    std::filesystem::path path = std::filesystem::path("hicolor") / GetParam().file;
    const std::vector<IconFile> written = IconFiles();
    auto it = std::find_if(written.begin(), written.end(),
                           [&](const IconFile& file) { return file.path == path; });
    ASSERT_NE(it, written.end()) << "the writer makes no " << path.string();
    std::ifstream in(std::filesystem::path(COBBLEBY_ICONS_DIR) / path, std::ios::binary);
    ASSERT_TRUE(in) << "missing; run packaging/make-icons.sh";
    std::string committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(committed == it->bytes)
        << "out of date with res/icon.cpp; run packaging/make-icons.sh";
    GetParam().readBack();
}

INSTANTIATE_TEST_SUITE_P(Files, CommittedIconFile, ::testing::ValuesIn(kIconCases),
                         [](const auto& info) { return std::string(info.param.size); });

// The table leaves out no file the writer makes.
TEST(CommittedIconFiles, AreEveryFileTheWriterMakes) {
    for (const IconFile& file : IconFiles()) {
        bool bListed = false;
        for (const IconCase& c : kIconCases)
            bListed = bListed || std::filesystem::path("hicolor") / c.file == file.path;
        EXPECT_TRUE(bListed) << file.path.string();
    }
}

// The Windows programs' icon, read back by Qt's own ICO reader: four images, smallest first,
// the two small ones the pixel art, the 48 pixel one the theme's and the 256 pixel one the same
// picture.
TEST(WindowsIcon, HoldsTheProgramIconAtFourSizes) {
    QByteArray bytes = QByteArray::fromStdString(WindowsIcon());
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "ico");
    ASSERT_EQ(reader.imageCount(), 4) << reader.errorString().toStdString();
    std::vector<QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        images.push_back(reader.read().convertToFormat(QImage::Format_ARGB32));
        ASSERT_FALSE(images.back().isNull())
            << "image " << i << ": " << reader.errorString().toStdString();
    }
    ShowsThePixelArt(images[0], IconImageSmall());
    ShowsThePixelArt(images[1], IconImageLarge());
    EXPECT_EQ(images[2], Load("48x48/apps/cobbleby.png"));
    ShowsThePictureOfTheProgramIcon(images[3], 256);
}

} // namespace
