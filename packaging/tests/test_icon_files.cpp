// The committed desktop icons: byte for byte what the writer (packaging/icon_files.cpp) makes
// from the program's art, and, read back by Qt's own image and XML readers independently of
// that writer, what a desktop would see.

#include "packaging/icon_files.h"
#include "res/icon.h"

#include <QFile>
#include <QImage>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// A failing row names its file rather than dumping its bytes.
void PrintTo(const IconFile& file, std::ostream* os) {
    *os << file.path.string();
}

namespace {

QString IconPath(const char* relative) {
    return QString::fromUtf8(COBBLEBY_ICONS_DIR) + "/hicolor/" + QString::fromUtf8(relative);
}

// One row per icon file, named after its size.
class CommittedIconFile : public ::testing::TestWithParam<IconFile> {};

TEST_P(CommittedIconFile, IsWhatTheWriterMakesFromTheArt) {
    std::ifstream in(std::filesystem::path(COBBLEBY_ICONS_DIR) / GetParam().path, std::ios::binary);
    ASSERT_TRUE(in) << "missing; run packaging/make-icons.sh";
    std::string committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(committed == GetParam().bytes)
        << "out of date with res/icon.cpp; run packaging/make-icons.sh";
}

INSTANTIATE_TEST_SUITE_P(Files, CommittedIconFile, ::testing::ValuesIn(IconFiles()),
                         [](const ::testing::TestParamInfo<IconFile>& info) {
                             // "hicolor/16x16/apps/cobbleby.png" is the row "16x16".
                             return info.param.path.parent_path().parent_path().filename().string();
                         });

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

// The theme's 16 and 32 pixel icons are the program's art, pixel for pixel.
TEST(PixelArtIcons, AreTheProgramIconPixelForPixel) {
    struct Case {
        const char* file;
        const IconImage& art;
    };
    const Case cases[] = {
        {"16x16/apps/cobbleby.png", IconImageSmall()},
        {"32x32/apps/cobbleby.png", IconImageLarge()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QImage image = Load(c.file);
        ASSERT_FALSE(image.isNull()) << "does not decode";
        ASSERT_EQ(image.width(), c.art.cx);
        ASSERT_EQ(image.height(), c.art.cy);
        int differing = 0;
        for (int y = 0; y < c.art.cy; ++y) {
            ASSERT_EQ(std::string_view(c.art.rows[y]).size(), static_cast<std::size_t>(c.art.cx));
            for (int x = 0; x < c.art.cx; ++x) {
                unsigned int expected = IconPixelArgb(c.art.rows[y][x]);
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
}

// The 48 pixel icon is drawn from shapes, not scaled from the art, so it cannot match pixel
// for pixel; but wherever it shows a plain palette colour, the 32 pixel art at the same spot
// should mostly show that colour too. A slice at the wrong angle, a rim on the wrong side or a
// mirrored drawing drops this far below the threshold.
TEST(LargeIcon, ShowsThePictureOfTheProgramIcon) {
    const IconImage& art = IconImageLarge();
    QImage image = Load("48x48/apps/cobbleby.png");
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), 48);
    ASSERT_EQ(image.height(), 48);

    int compared = 0, agreeing = 0, transparentCorners = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            unsigned int actual = image.pixel(x, y);
            std::string_view row = art.rows[y * 2 / 3];
            char pixel = static_cast<std::size_t>(x * 2 / 3) < row.size() ? row[x * 2 / 3] : ' ';
            bool corner = (x < 4 || x >= 44) && (y < 4 || y >= 44);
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
    EXPECT_EQ(transparentCorners, 4 * 16);
    ASSERT_GT(compared, 48 * 48 / 2);
    EXPECT_GT(agreeing * 100 / compared, 90) << agreeing << " of " << compared << " agree";
}

// The scalable icon is well-formed SVG on the art's 32-unit grid, drawing with the art's
// palette colours.
TEST(ScalableIcon, IsWellFormedSvgOnTheArtsGrid) {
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

} // namespace
