// How the summary window lays out what it shows, read from the pixels it paints: every figure
// whole at any length up to its 17 characters, the totals' sunken frames whole, in the grid's order
// and alignment; the template's own rectangles, pixel for pixel, while every figure fits them; the
// folder's name cut at its label's right edge; no text cut at the bottom, whatever font draws it.
// CTest runs these at several scale factors and under a Japanese locale as well.

#include <QDir>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "platform/base/winstyle.h"
#include "platform/win/dlgunits.h"
#include "platform/win/resource_data.h"
#include "platform/win/static_text_extent.h"
#include "platform/win/window_object.h"
#include "ui_harness.h"

#ifndef COBBLEBY_SCREENSHOT_DIR
#define COBBLEBY_SCREENSHOT_DIR "screenshots"
#endif

namespace {

// The box of the dark pixels of image within area (both in device pixels); empty without any.
QRect InkBox(const QImage& image, QRect area) {
    QRect box;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The ink of text in font, drawn with room to spare at the scale the dialog is drawn at; with
// a width, only as much of the text as shows in that width.
QRect FreeInkBox(const QString& text, const QFont& font, qreal scale, int width = 1600) {
    QImage image(QSize(width, 160) * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 40, 1600, 100), Qt::AlignLeft | Qt::AlignTop, text);
    }
    return InkBox(image, image.rect());
}

// The dialog as it paints itself, at its own scale.
QImage Shot(HWND hDlg) {
    return WidgetOf(hDlg)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Checks that label, drawn in shot, shows as much ink as its text has when nothing limits it:
// across as well, unless it is the folder's name, which its label cuts off by design.
void ExpectWhole(const QImage& shot, const QLabel& label, bool bAcross, const std::string& what) {
    if (label.text().isEmpty() || label.isHidden())
        return;
    const qreal scale = shot.devicePixelRatio();
    QRect inside = label.contentsRect().translated(label.pos());
    QRect area(inside.topLeft() * scale, inside.size() * scale);
    QRect drawn = InkBox(shot, area);
    QRect free = bAcross ? FreeInkBox(label.text(), label.font(), scale)
                         : FreeInkBox(label.text(), label.font(), scale, inside.width());
    // A device pixel either way is rounding where the text starts; a cut glyph loses more.
    EXPECT_GE(drawn.height() + 1, free.height()) << what << ": cut at the bottom or top";
    if (bAcross) {
        EXPECT_GE(drawn.width() + 1, free.width()) << what << ": cut at a side";
    }
    QSize needed = StaticTextExtent(label);
    EXPECT_LE(needed.height(), label.height()) << what;
    if (bAcross) {
        EXPECT_LE(needed.width(), label.width()) << what;
    }
}

// Every static text of a dialog is whole; the summary's name only down.
void ExpectEveryTextWhole(HWND hDlg) {
    QImage shot = Shot(hDlg);
    for (const auto& pChild : hDlg->Children()) {
        auto* pLabel = qobject_cast<QLabel*>(pChild->Widget());
        if (pLabel && pChild->Kind() == WindowKind::Static)
            ExpectWhole(shot, *pLabel, pChild->Id() != IDC_FOLDER_NAME, pChild->Text());
    }
}

// Whether a row (or column) of the shot's pixels differs from the background at every pixel
// from `from` to `to` along it.
bool LineDiffers(const QImage& shot, bool bRow, int at, int from, int to, QRgb background) {
    for (int i = from; i <= to; ++i) {
        QRgb pixel = bRow ? shot.pixel(i, at) : shot.pixel(at, i);
        if (pixel == background)
            return false;
    }
    return true;
}

// Each sunken frame is drawn whole: at each of its four edges, among the rows (or columns) of
// device pixels that lie wholly inside the control and within reach of that edge, one differs
// from the window's background all along the edge. A frame that loses an edge to rounding at a
// fractional scale shows only background there.
void ExpectEverySunkenFrameWhole(HWND hDlg) {
    QImage shot = Shot(hDlg);
    const qreal scale = shot.devicePixelRatio();
    const QRgb background = WidgetOf(hDlg)->palette().color(QPalette::Window).rgb();
    int nFrames = 0;
    for (const auto& pChild : hDlg->Children()) {
        if (pChild->Kind() != WindowKind::Static || !(pChild->Style() & SS_SUNKEN))
            continue;
        ++nFrames;
        const QWidget& label = *pChild->Widget();
        const QRectF area(QPointF(label.pos()) * scale, QSizeF(label.size()) * scale);
        const int left = static_cast<int>(std::ceil(area.left() - 1e-6));
        const int top = static_cast<int>(std::ceil(area.top() - 1e-6));
        const int right = static_cast<int>(std::floor(area.right() + 1e-6)) - 1;
        const int bottom = static_cast<int>(std::floor(area.bottom() + 1e-6)) - 1;
        // An edge is at most one logical pixel wide, and may start a device pixel in.
        const int reach = static_cast<int>(std::ceil(scale)) + 1;
        auto anyRow = [&](int from, int to) {
            for (int y = from; y <= to; ++y) {
                if (LineDiffers(shot, true, y, left + reach, right - reach, background))
                    return true;
            }
            return false;
        };
        auto anyColumn = [&](int from, int to) {
            for (int x = from; x <= to; ++x) {
                if (LineDiffers(shot, false, x, top + reach, bottom - reach, background))
                    return true;
            }
            return false;
        };
        const std::string what = "the frame of " + std::to_string(pChild->Id());
        EXPECT_TRUE(anyRow(top, top + reach - 1)) << what << ": no top edge";
        EXPECT_TRUE(anyRow(bottom - reach + 1, bottom)) << what << ": no bottom edge";
        EXPECT_TRUE(anyColumn(left, left + reach - 1)) << what << ": no left edge";
        EXPECT_TRUE(anyColumn(right - reach + 1, right)) << what << ": no right edge";
    }
    EXPECT_EQ(nFrames, 2) << "the totals' two sunken frames";
}

// The summary template's rectangles in pixels, in template order, and its client area.
struct TemplateLayout {
    std::vector<QRect> rects;
    QSize client;
};

TemplateLayout SummaryTemplate() {
    const DialogTemplate* pTemplate = FindDialogResource(IDD_SUMMARY);
    DialogBaseUnits units = BaseUnitsOf(DialogFont(*pTemplate));
    TemplateLayout layout;
    for (const DialogItemTemplate& item : pTemplate->items)
        layout.rects.push_back(MapDialogRect(units, item.x, item.y, item.cx, item.cy));
    layout.client = MapDialogRect(units, 0, 0, pTemplate->cx, pTemplate->cy).size();
    return layout;
}

QRect RectOf(HWND hDlg, int nId) {
    return WidgetOf(GetDlgItem(hDlg, nId))->geometry();
}

// A figure of length characters: digits, and for a total its trailing blank.
std::string Figure(int length, bool bTotal) {
    std::string digits = "98765432109876543";
    if (bTotal)
        return digits.substr(0, static_cast<std::size_t>(length - 1)) + " ";
    return digits.substr(0, static_cast<std::size_t>(length));
}

void SetEveryFigure(HWND hDlg, int length) {
    for (int nId : {IDC_TOP_FILES, IDC_TOP_SIZE, IDC_SUBFOLDER_COUNT, IDC_SUB_FILES, IDC_SUB_SIZE})
        SetWindowTextA(GetDlgItem(hDlg, nId), Figure(length, false).c_str());
    for (int nId : {IDC_TOTAL_FILES, IDC_TOTAL_SIZE})
        SetWindowTextA(GetDlgItem(hDlg, nId), Figure(length, true).c_str());
    FlushWindowUpdates();
}

// The template's own texts that its rectangles are too narrow for in the font the system gives
// the dialog (none in the font the template was drawn for); they grow from their template
// rectangle's top left, into the free space beside them.
std::set<std::size_t> GrownTemplateTexts(HWND hDlg, const TemplateLayout& layout) {
    std::set<std::size_t> grown;
    const DialogTemplate* pTemplate = FindDialogResource(IDD_SUMMARY);
    const auto& children = hDlg->Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto* pLabel = qobject_cast<QLabel*>(children[i]->Widget());
        const char* text = pTemplate->items[i].text;
        if (pLabel && pTemplate->items[i].id == -1 && text && *text &&
            StaticTextExtent(*pLabel).width() > layout.rects[i].width()) {
            grown.insert(i);
            EXPECT_EQ(pLabel->pos(), layout.rects[i].topLeft()) << text;
        }
    }
    return grown;
}

// The template's layout, but for the controls in except and the template's texts that grew.
void ExpectTemplateLayout(HWND hDlg, const TemplateLayout& layout,
                          std::set<std::size_t> except = {}) {
    EXPECT_EQ(WidgetOf(hDlg)->size(), layout.client);
    const auto& children = hDlg->Children();
    ASSERT_EQ(children.size(), layout.rects.size());
    except.merge(GrownTemplateTexts(hDlg, layout));
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!except.contains(i)) {
            EXPECT_EQ(children[i]->Widget()->geometry(), layout.rects[i]) << "control " << i;
        }
    }
}

// The subfolder count is the fifteenth control of the template.
constexpr std::size_t kCountItem = 14;

void ExpectNameLabelAtItsTemplateEdge(HWND hDlg, const TemplateLayout& layout) {
    auto* pLabel = qobject_cast<QLabel*>(WidgetOf(GetDlgItem(hDlg, IDC_FOLDER_NAME)));
    EXPECT_EQ(pLabel->geometry().topLeft(), layout.rects[2].topLeft());
    EXPECT_EQ(pLabel->width(), layout.rects[2].width());
    EXPECT_EQ(pLabel->height(),
              std::max(layout.rects[2].height(), StaticTextExtent(*pLabel).height()));
}

class LayoutTest : public SummaryTest, public ::testing::WithParamInterface<int> {};

// The grid with every figure of 3, 9 or 17 characters: each figure whole; columns in their
// order, right edges of a column moved together; the count after its label and clear of the
// files; the name cut at its template edge; the buttons, the bar and the rule at the margins.
TEST_P(LayoutTest, EveryFigureIsShownWholeInTheGridsOrder) {
    const int length = GetParam();
    const TemplateLayout layout = SummaryTemplate();
    QDir().mkpath(COBBLEBY_SCREENSHOT_DIR);
    Run("a folder whose name is far too long for its label", [&](HWND hDlg, int) {
        SetEveryFigure(hDlg, length);
        ExpectEveryTextWhole(hDlg);
        ExpectEverySunkenFrameWhole(hDlg);
        // One picture per length, scale and locale, as CTest runs each on its own.
        QPixmap picture = WidgetOf(hDlg)->grab();
        EXPECT_TRUE(picture.save(QStringLiteral(COBBLEBY_SCREENSHOT_DIR "/summary-%1-x%2-%3.png")
                                     .arg(length)
                                     .arg(picture.devicePixelRatio())
                                     .arg(QLocale::system().name())));

        // The rows keep their order across, with nothing overlapping.
        const std::vector<std::vector<int>> rows = {
            {IDC_FOLDER_NAME, IDC_TOP_FILES, IDC_TOP_SIZE},
            {IDC_SUBFOLDER_COUNT, IDC_SUB_FILES, IDC_SUB_SIZE},
            {IDC_TOTAL_FILES, IDC_TOTAL_SIZE},
        };
        for (const auto& row : rows) {
            for (std::size_t i = 1; i < row.size(); ++i)
                EXPECT_LT(RectOf(hDlg, row[i - 1]).right(), RectOf(hDlg, row[i]).left())
                    << row[i - 1] << " runs into " << row[i];
        }
        // "Subfolders" is the fourth control of the template.
        EXPECT_LT(hDlg->Children()[3]->Widget()->geometry().right(),
                  RectOf(hDlg, IDC_SUBFOLDER_COUNT).left());
        // A column's right edges move on together, so its figures stay aligned.
        auto shift = [&](int nId, int nItem) {
            return RectOf(hDlg, nId).right() -
                   layout.rects[static_cast<std::size_t>(nItem)].right();
        };
        EXPECT_EQ(shift(IDC_TOP_FILES, 4), shift(IDC_SUB_FILES, 5));
        EXPECT_EQ(shift(IDC_TOP_FILES, 4), shift(IDC_TOTAL_FILES, 7));
        EXPECT_EQ(shift(IDC_TOP_SIZE, 8), shift(IDC_SUB_SIZE, 9));
        EXPECT_EQ(shift(IDC_TOP_SIZE, 8), shift(IDC_TOTAL_SIZE, 10));
        // The name is cut at its label's edge, where the template puts it; it is only as much
        // taller as the font that draws it needs.
        ExpectNameLabelAtItsTemplateEdge(hDlg, layout);
        // The bottom row and the bar keep the template's margins to the dialog's edges.
        const int width = WidgetOf(hDlg)->width();
        for (int nItem : {1, 13}) {
            QRect now = hDlg->Children()[static_cast<std::size_t>(nItem)]->Widget()->geometry();
            QRect then = layout.rects[static_cast<std::size_t>(nItem)];
            EXPECT_EQ(width - now.right(), layout.client.width() - then.right()) << nItem;
            EXPECT_EQ(now.top(), then.top()) << nItem;
        }
        EXPECT_EQ(RectOf(hDlg, IDOK), layout.rects[0]);
        EXPECT_EQ(WidgetOf(hDlg)->height(), layout.client.height());
        if (length <= 3) {
            // Three digits fit every figure's template width but the count's, which has
            // room enough beside it. (The name's label is checked above.)
            ExpectTemplateLayout(hDlg, layout, {kCountItem, 2});
            QRect count = RectOf(hDlg, IDC_SUBFOLDER_COUNT);
            EXPECT_EQ(count.topLeft(), layout.rects[kCountItem].topLeft());
            EXPECT_GT(count.width(), layout.rects[kCountItem].width());
        } else {
            EXPECT_GT(width, layout.client.width());
        }
        return true;
    });
}

INSTANTIATE_TEST_SUITE_P(Lengths, LayoutTest, ::testing::Values(3, 9, 17));

using FitTest = SummaryTest;

// While every figure fits the template's widths, the window is the template's, pixel for
// pixel: the same picture as with every control put back at its template rectangle, and the
// widest figures that fit leave it so. Longer figures grow it, shorter ones bring it back.
// (Under a Japanese locale the template's own texts that need it have grown, and stay so.)
TEST_F(FitTest, FiguresThatFitLeaveTheTemplatesWindowPixelForPixel) {
    const TemplateLayout layout = SummaryTemplate();
    Run("Letters", [&](HWND hDlg, int) {
        SetEveryFigure(hDlg, 17);
        EXPECT_GT(WidgetOf(hDlg)->width(), layout.client.width());
        // The widest figure that fits each template width: in the template's font at least
        // as wide as an ordinary figure of that kind.
        struct Fit {
            int nId;
            std::size_t nItem;
            bool bTotal;
            int nOrdinary;
        };
        const Fit fits[] = {
            {IDC_TOP_FILES, 4, false, 6},
            {IDC_SUB_FILES, 5, false, 6},
            {IDC_TOP_SIZE, 8, false, 7},
            {IDC_SUB_SIZE, 9, false, 7},
            {IDC_SUBFOLDER_COUNT, kCountItem, false, 2},
            {IDC_TOTAL_FILES, 7, true, 7},
            {IDC_TOTAL_SIZE, 10, true, 8},
        };
        std::set<std::size_t> unfit;
        for (const Fit& fit : fits) {
            HWND hItem = GetDlgItem(hDlg, fit.nId);
            auto* pLabel = qobject_cast<QLabel*>(WidgetOf(hItem));
            int length = 17;
            for (; length > 0; --length) {
                std::string text(static_cast<std::size_t>(length), '8');
                if (fit.bTotal)
                    text.back() = ' ';
                SetWindowTextA(hItem, text.c_str());
                FlushWindowUpdates();
                if (StaticTextExtent(*pLabel).width() <= layout.rects[fit.nItem].width())
                    break;
            }
            // In a wider font not even one digit may fit the count's template width.
            if (length == 0)
                unfit.insert(fit.nItem);
            if (QLocale::system().language() != QLocale::Japanese) {
                EXPECT_GE(length, fit.nOrdinary) << fit.nId;
            }
        }
        ExpectTemplateLayout(hDlg, layout, unfit);
        ExpectEveryTextWhole(hDlg);
        ExpectEverySunkenFrameWhole(hDlg);
        QImage arranged = Shot(hDlg);
        const auto& children = hDlg->Children();
        std::set<std::size_t> grown = GrownTemplateTexts(hDlg, layout);
        grown.merge(unfit);
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (!grown.contains(i))
                children[i]->Widget()->setGeometry(layout.rects[i]);
        }
        WidgetOf(hDlg)->setFixedSize(layout.client);
        EXPECT_TRUE(Shot(hDlg) == arranged);
        return true;
    });
}

// The template's own texts are whole in the font the system gives the dialog: under a
// Japanese locale that font is wider than the one the template was drawn for.
TEST_F(FitTest, TheTemplatesOwnTextsAreWhole) {
    if (QLocale::system().language() == QLocale::Japanese) {
        const DialogTemplate* pTemplate = FindDialogResource(IDD_SUMMARY);
        QFont font = DialogFont(*pTemplate);
        QRect label = MapDialogRect(BaseUnitsOf(font), 5, 50, 34, 8);
        ASSERT_GT(QFontMetrics(font).horizontalAdvance(QStringLiteral("Subfolders")), label.width())
            << "no Japanese system font here to try (scripts/deps.sh --test installs one)";
    }
    m_nestedHook = [](HWND hBox) {
        ExpectEveryTextWhole(hBox);
        CloseBy(hBox, Closer::Esc);
    };
    Run("nowhere", [&](HWND hDlg, int nTurn) {
        if (nTurn == 0) {
            ExpectEveryTextWhole(hDlg);
            OpenAboutForTest(hDlg);
        }
        return true;
    });
}

// Folder names, one with Japanese characters that the dialog's font lacks, keep their
// descenders: the name label is as tall as the fonts that draw it, still cut at its right
// edge, and no taller than it needs to be.
TEST_F(FitTest, NamesKeepTheirDescenders) {
    const TemplateLayout layout = SummaryTemplate();
    for (const char* name : {"gjpqy\xE5\x90\x8D\xE5\x89\x8D", "/tmp", "a folder named gjpqy"}) {
        Run(name, [&](HWND hDlg, int) {
            auto* pLabel = qobject_cast<QLabel*>(WidgetOf(GetDlgItem(hDlg, IDC_FOLDER_NAME)));
            EXPECT_EQ(pLabel->text(), QString::fromUtf8(name));
            ExpectEveryTextWhole(hDlg);
            ExpectNameLabelAtItsTemplateEdge(hDlg, layout);
            return true;
        });
    }
}

// The runs with the font configuration of tests/fonts draw those Japanese characters in a
// fallback font that reaches lower than the label's template height, so that the test above
// sees the fault it guards against.
TEST_F(FitTest, TheFallbackFontForJapaneseIsTallerThanTheNameLabel) {
    const TemplateLayout layout = SummaryTemplate();
    QLabel label;
    label.setFont(DialogFont(*FindDialogResource(IDD_SUMMARY)));
    label.setText(QString::fromUtf8("gjpqy\xE5\x90\x8D\xE5\x89\x8D"));
    EXPECT_GT(StaticTextExtent(label).height(), layout.rects[2].height())
        << "no taller fallback font here (scripts/deps.sh --test installs it)";
}

} // namespace
