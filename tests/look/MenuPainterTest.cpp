// The menu painter drawing single items into images: geometry, colours,
// glyphs, grey images, and the gradient routine.

#include "LookTestSupport.h"
#include "look/Office2003MenuStyle.h"
#include "look/Office2003Menus.h"

#include <QFontMetrics>
#include <QKeySequence>
#include <gtest/gtest.h>

using namespace LookTest;

namespace {

// Menu items are drawn into small images here, and single pixels are compared with the exact
// colours and positions expected of them. Most tests fill in a TMenuItem, measure it or render it
// with the fixture's own painter, and probe the edges of each area. The ground is magenta
// beforehand, so a pixel nobody drew can be told from a drawn one. The glyphs and the program-wide
// painter are shared by the process: CreateMenuPainter must have run before they are used, and the
// lifetime test frees them again. Gradients, grey images, state flags and shortcut texts are
// tested by direct calls.
const QColor Navy(0, 0, 128);
const QColor ItemFill(246, 246, 246);

// Gives each test a fresh painter, so a changed font, minimum or bar position ends with the test.
// The shared objects are made once per suite, and the suites derived from this fixture make and
// free them in the same way.
class MenuPainterTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { CreateMenuPainter(); }
    static void TearDownTestSuite() { FreeMenuPainter(); }

    MenuPainterTest()
    {
        // Exact text colours: no smoothing of the glyph edges. No bar tail
        // either, unless a test sets BarLeft.
        painter.Font.setStyleStrategy(QFont::NoAntialias);
        // Far to the right of every canvas used here, so the bar's tail has nowhere to appear.
        painter.BarLeft = 100000;
    }

    TOffice2003Menu painter;
    // Items hold a pointer to this icon, so it has to outlive them; as a member it lasts for the
    // whole test.
    QIcon icon = SolidIcon(QColor(200, 40, 40));

    // withImages is a property of the menu and reserves the image column, withImage gives this one
    // item an icon. An item can therefore have the column and leave it empty.
    TMenuItem PopupItem(QStringView caption, bool withImages = true, bool withImage = true)
    {
        TMenuItem item;
        item.Caption = caption;
        if (withImages)
            item.Images = MenuImageSize;
        if (withImage)
            item.Image = &icon;
        return item;
    }

    // Leftmost column at or right of From holding a text pixel (dark grey or black).
    static int TextStart(const QImage &image, int from)
    {
        // Equal channels below 160 match black and the disabled grey of 141, but not the blue
        // gutter or the light fill. An icon drawn in grey would match as well, so From has to lie
        // to the right of the icon.
        const QRect text = BoundsOf(image, [](QColor c) { return c.red() < 160 && c.red() == c.green() && c.green() == c.blue(); },
                                    QRect(from, 0, image.width() - from, image.height()));
        // -1 when there is no text, which fails the range checks of the callers.
        return text.isNull() ? -1 : text.left();
    }
};

// ---------------------------------------------------------------------------
// GradientFill

struct GradientCase {
    const char *name;
    QRect rect;
    bool horizontal;
    QColor from;
    QColor to;
    // (position along the axis, expected colour); position -1 = nothing drawn there
    std::vector<std::pair<int, QColor>> lines;
};

class GradientFillTest : public ::testing::TestWithParam<GradientCase>
{
};

// Pixel i of a run of L has the colour from + (to - from) * i / (L - 1), cut to a whole number.
// For the gutter at 12 of 25, red is 203 - 82 * 12 / 24 = 162. The cut applies to the finished
// value and not to the difference: falling from 10 to 0 over 4 pixels, pixel 1 is 6.67 and becomes
// 6, where cutting the difference to 3 would give 7.
TEST_P(GradientFillTest, LinesTakeTheTruncatedColourOfTheirPosition)
{
    const GradientCase &c = GetParam();
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    // An unusual colour and width, so that a pen replaced while drawing and not restored shows up,
    // also for the rectangles where nothing is drawn.
    p.setPen(QPen(QColor(1, 2, 3), 3));
    GradientFill(p, c.rect, c.horizontal, {c.from, c.to});
    EXPECT_EQ(p.pen().color(), QColor(1, 2, 3)) << "the pen is left as it was";
    EXPECT_EQ(p.pen().width(), 3);
    p.end();
    for (const auto &[position, colour] : c.lines) {
        // Every pixel across the line has the line's colour.
        for (int across = 0; across < (c.horizontal ? c.rect.height() : c.rect.width()); ++across) {
            // The position counts from the rectangle's own edge, so a rectangle away from the
            // origin also checks that the gradient starts there and not at 0.
            const int x = c.horizontal ? c.rect.left() + position : c.rect.left() + across;
            const int y = c.horizontal ? c.rect.top() + across : c.rect.top() + position;
            ASSERT_EQ(Pixel(image, x, y), colour) << c.name << " at " << position;
        }
    }
    // Nothing outside the rectangle.
    const QRect drawn = BoundsOf(image, [](QColor col) { return !IsMagenta(col); });
    // An empty rectangle must leave the whole image magenta; BoundsOf then finds no pixel and
    // returns a null rectangle.
    if (c.rect.width() > 0 && c.rect.height() > 0)
        EXPECT_EQ(drawn, c.rect) << c.name;
    else
        EXPECT_TRUE(drawn.isNull()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GradientFillTest,
    ::testing::Values(
        // The menu gutter: the first and last lines exact, the middle truncated.
        GradientCase{"gutter", QRect(2, 3, 25, 22), true, QColor(203, 221, 246), QColor(121, 161, 220),
                     {{0, QColor(203, 221, 246)}, {12, QColor(162, 191, 233)}, {24, QColor(121, 161, 220)}}},
        // The open bar item, top to bottom.
        GradientCase{"vertical", QRect(1, 1, 30, 20), false, QColor(227, 239, 255), QColor(147, 181, 231),
                     {{0, QColor(227, 239, 255)}, {19, QColor(147, 181, 231)}}},
        // Fractions are cut, not rounded: 10/3 -> 3, 20/3 -> 6; falling: 20/3 -> 6.
        GradientCase{"truncation rising", QRect(0, 0, 4, 5), true, QColor(0, 0, 0), QColor(10, 10, 10),
                     {{0, QColor(0, 0, 0)}, {1, QColor(3, 3, 3)}, {2, QColor(6, 6, 6)}, {3, QColor(10, 10, 10)}}},
        GradientCase{"truncation falling", QRect(0, 0, 4, 5), true, QColor(10, 10, 10), QColor(0, 0, 0),
                     {{0, QColor(10, 10, 10)}, {1, QColor(6, 6, 6)}, {2, QColor(3, 3, 3)}, {3, QColor(0, 0, 0)}}},
        // A run of one pixel: one line in the first colour.
        GradientCase{"one pixel", QRect(5, 5, 1, 10), true, QColor(10, 20, 30), QColor(200, 210, 220),
                     {{0, QColor(10, 20, 30)}}},
        // Equal colours: a flat fill.
        GradientCase{"equal colours", QRect(0, 0, 7, 3), false, QColor(246, 246, 246), QColor(246, 246, 246),
                     {{0, QColor(246, 246, 246)}, {1, QColor(246, 246, 246)}, {2, QColor(246, 246, 246)}}},
        // Zero and negative length: nothing.
        GradientCase{"zero length", QRect(3, 3, 0, 10), true, QColor(0, 0, 0), QColor(255, 255, 255), {}},
        GradientCase{"negative length", QRect(3, 3, 10, -4), false, QColor(0, 0, 0), QColor(255, 255, 255), {}}),
    [](const auto &info) {
        // Test names may hold only letters, digits and underscores, so "one pixel" becomes
        // "one_pixel".
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(GradientFillColours, ThreeColoursMeetAtTheRoundedSegmentSize)
{
    // L = 7, n = 3: segments of 4; the first runs 0..4 from black to grey,
    // the last 4..6 from grey to light grey.
    QImage image(7, 1, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    const QColor colours[3] = {QColor(0, 0, 0), QColor(100, 100, 100), QColor(200, 200, 200)};
    GradientFill(p, QRect(0, 0, 7, 1), true, std::span<const QColor>(colours));
    p.end();
    // Two segments over 7 pixels are 3.5 each, rounded to 4. The first rises by 100 / 4 = 25 a
    // pixel and reaches 100 at pixel 4. The last has only two steps left, so it rises by 100 / 2 =
    // 50 to 150 and 200.
    const int expected[7] = {0, 25, 50, 75, 100, 150, 200};
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(Pixel(image, x, 0), QColor(expected[x], expected[x], expected[x])) << x;
}

// ---------------------------------------------------------------------------
// Glyphs

TEST(MenuGlyphs, ThePixelTablesMakeTheTickAndTheDot)
{
    // There is no fixture here and an earlier suite may have freed the glyphs. Where they still
    // exist the call keeps the painter there is.
    CreateMenuPainter();
    ASSERT_NE(CheckGlyph, nullptr);
    ASSERT_NE(RadioGlyph, nullptr);
    // Collects the opaque pixels row by row and checks that every pixel is either solid black or
    // fully transparent, so the glyphs have no smoothed edges. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    auto black = [](const QImage &glyph) {
        std::vector<std::pair<int, int>> points;
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x) {
                const QRgb p = glyph.pixel(x, y);
                if (qAlpha(p) == 255) {
                    EXPECT_EQ(qRgb(qRed(p), qGreen(p), qBlue(p)), qRgb(0, 0, 0));
                    points.emplace_back(x, y);
                } else {
                    EXPECT_EQ(qAlpha(p), 0) << "the background is transparent";
                }
            }
        return points;
    };
    EXPECT_EQ(CheckGlyph->size(), QSize(12, 12));
    EXPECT_EQ(RadioGlyph->size(), QSize(12, 12));
    const auto tick = black(*CheckGlyph);
    const auto dot = black(*RadioGlyph);
    // Seven columns of three pixels. Together with the count per column below, this leaves no
    // pixel outside columns 2 to 8.
    EXPECT_EQ(tick.size(), 21u);
    // Two rows of 4 and four rows of 6: 8 + 24 = 32.
    EXPECT_EQ(dot.size(), 32u);
    // The total above does not show where the pixels are, so each point of the table is looked up
    // in the finished glyph.
    for (const TGlyphPoint &point : CheckGlyphPoints)
        EXPECT_EQ(qAlpha(CheckGlyph->pixel(point.x, point.y)), 255);
    // The dot: rows 3 and 8 hold x 4..7, rows 4..7 hold x 3..8.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inDot = ((y == 3 || y == 8) && x >= 4 && x <= 7) || (y >= 4 && y <= 7 && x >= 3 && x <= 8);
            EXPECT_EQ(qAlpha(RadioGlyph->pixel(x, y)) == 255, inDot) << x << "," << y;
        }
    // The tick: three pixels thick in every column it touches.
    for (int x = 2; x <= 8; ++x) {
        int count = 0;
        for (const auto &[px, py] : tick)
            count += px == x ? 1 : 0;
        EXPECT_EQ(count, 3) << x;
    }
}

// ---------------------------------------------------------------------------
// Pop-up items

TEST_F(MenuPainterTest, ItemWithSixteenPixelIconIs22HighGutter25TextFrom30)
{
    TMenuItem item = PopupItem(u"Открыть...");
    int width = 0, height = 0;
    painter.MeasureItem(item, width, height);
    const QFontMetrics fm(painter.Font);
    EXPECT_EQ(height, 22);
    // The 39 pixels beside the text are the 16 of the icon, 8 around it and 15 more. The test of
    // the measured sizes shows the same sum with other image widths.
    EXPECT_EQ(width, fm.horizontalAdvance(QStringLiteral("Открыть...")) + 39);

    const QImage image = RenderItem(painter, item, QRect(0, 0, 160, 22), {});
    EXPECT_EQ(Pixel(image, 0, 0), QColor(203, 221, 246));
    EXPECT_EQ(Pixel(image, 0, 21), QColor(203, 221, 246));
    // A gutter of 25 covers columns 0 to 24. Its last column has the exact end colour, and the
    // fill begins in the next one.
    EXPECT_EQ(Pixel(image, 24, 0), QColor(121, 161, 220));
    EXPECT_EQ(Pixel(image, 25, 0), ItemFill);
    EXPECT_EQ(Pixel(image, 159, 21), ItemFill);
    // The icon at (4, 3).
    EXPECT_EQ(Pixel(image, 5, 4), QColor(200, 40, 40));
    // An icon at (4, 3) covers x 4..19 and y 3..18. Its first row and column are white, so the
    // first coloured pixel is (5, 4) and the last is (19, 18).
    EXPECT_EQ(Pixel(image, 19, 18), QColor(200, 40, 40));
    EXPECT_NE(Pixel(image, 20, 18), QColor(200, 40, 40));
    const int start = TextStart(image, 25);
    // The text is placed at 30, but the first letter may leave its own first column empty, so 31
    // is accepted too.
    EXPECT_GE(start, 30);
    EXPECT_LE(start, 31);
}

TEST_F(MenuPainterTest, TheGutterIsMeasuredFromTheItemsLeftEdge)
{
    TMenuItem item = PopupItem(u"Открыть...");
    // The canvas is larger than the item, so that the item can start at (40, 10) and leave magenta
    // on its left.
    const QImage image = RenderItem(painter, item, QRect(40, 10, 160, 22), {}, QSize(220, 40));
    EXPECT_TRUE(IsMagenta(Pixel(image, 39, 15)));
    EXPECT_EQ(Pixel(image, 40, 10), QColor(203, 221, 246));
    // The gutter's last column is 40 + 24 = 64 and the item's last row 10 + 21 = 31. A gradient
    // measured from the left of the canvas would have other colours here.
    EXPECT_EQ(Pixel(image, 64, 31), QColor(121, 161, 220));
    EXPECT_EQ(Pixel(image, 65, 10), ItemFill);
    // Less the offset of 40, the caption starts in the same column as in an item drawn at the
    // origin.
    EXPECT_EQ(TextStart(image, 65) - 40, TextStart(RenderItem(painter, item, QRect(0, 0, 160, 22), {}), 25));
}

TEST_F(MenuPainterTest, MenuWithoutImagesHas22HighItemsAndA26PixelGutter)
{
    TMenuItem item = PopupItem(u"Открыть", false, false);
    int width = 0, height = 0;
    painter.MeasureItem(item, width, height);
    EXPECT_EQ(height, 22);
    // Without an image column the extra width is fixed at 35, and the gutter is one pixel wider
    // than with images, so the fill and the text also start one pixel further right.
    EXPECT_EQ(width, QFontMetrics(painter.Font).horizontalAdvance(QStringLiteral("Открыть")) + 35);
    const QImage image = RenderItem(painter, item, QRect(0, 0, 120, 22), {});
    EXPECT_EQ(Pixel(image, 25, 5), QColor(121, 161, 220));
    EXPECT_EQ(Pixel(image, 26, 5), ItemFill);
    const int start = TextStart(image, 26);
    EXPECT_GE(start, 31);
    EXPECT_LE(start, 32);
}

TEST_F(MenuPainterTest, MeasureTakesMinimaAndImageWidth)
{
    TMenuItem item = PopupItem(u"Ab");
    const int t = QFontMetrics(painter.Font).horizontalAdvance(QStringLiteral("Ab"));
    int width = 0, height = 0;
    painter.MeasureItem(item, width, height);
    EXPECT_EQ(width, t + 39);
    painter.MinWidth = 300;
    painter.MinHeight = 30;
    painter.MeasureItem(item, width, height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 30);
    painter.MinWidth = 0;
    painter.MinHeight = 0;
    item.Images = QSize(4, 4); // under 8 pixels: 16 for the image column
    painter.MeasureItem(item, width, height);
    EXPECT_EQ(width, 16 + t + 15);
    EXPECT_EQ(height, QFontMetrics(painter.Font).height() + 4);
    item.Images = QSize(24, 24);
    painter.MeasureItem(item, width, height);
    EXPECT_EQ(width, 32 + t + 15);
    EXPECT_EQ(height, 28);
}

// A caption and its shortcut, drawn in an item of the measured width, keep
// at least MenuShortcutGap pixels of empty item between them.
struct GapCase {
    const char16_t *caption;
    const char16_t *shortCut;
    bool withImages;
    TOwnerDrawState state;
};

class ShortcutGapTest : public MenuPainterTest, public ::testing::WithParamInterface<GapCase>
{
};

TEST_P(ShortcutGapTest, CaptionAndShortcutKeepTheirGap)
{
    const GapCase &c = GetParam();
    TMenuItem item = PopupItem(c.caption, c.withImages, false);
    item.ShortCut = c.shortCut;
    int width = 0, height = 0;
    painter.MeasureItem(item, width, height, c.state);
    const QRect rect(0, 0, width, height);
    const QImage whole = RenderItem(painter, item, rect, c.state);
    TMenuItem captionOnly = item;
    captionOnly.ShortCut = {};
    const QImage caption = RenderItem(painter, captionOnly, rect, c.state);

    auto isText = [](QColor colour) { return colour.red() < 160 && colour.red() == colour.green() && colour.green() == colour.blue(); };
    const QRect captionInk = BoundsOf(caption, isText);
    ASSERT_FALSE(captionInk.isNull());
    const QRect shortCutInk = BoundsOf(whole, isText, QRect(captionInk.right() + 1, 0, width - captionInk.right() - 1, height));
    ASSERT_FALSE(shortCutInk.isNull()) << "the shortcut is drawn right of the caption";
    EXPECT_GE(shortCutInk.left() - captionInk.right() - 1, MenuShortcutGap);
    // The shortcut still ends inside the item.
    EXPECT_LT(shortCutInk.right(), width - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Items, ShortcutGapTest,
    ::testing::Values(GapCase{u"Сохранить как...", u"Ctrl+Alt+S", true, {}},
                      GapCase{u"Стереть все", u"Ctrl+Del", true, {}},
                      GapCase{u"Изменить...", u"Alt+BkSp", false, {}},
                      GapCase{u"Печать Б.Д.", u"Ctrl+P", true, {odDefault}}));

struct SeparatorCase {
    bool withImages;
    // G is the width of the gutter: 25 with images gives 33, and 26 without gives 34.
    int lineFrom; // G + 8
};

class SeparatorTest : public MenuPainterTest, public ::testing::WithParamInterface<SeparatorCase>
{
};

TEST_P(SeparatorTest, ThreeHighWithGutterFillAndLineFromGPlus8)
{
    TMenuItem item = PopupItem(u"", GetParam().withImages, false);
    item.Separator = true;
    // The width goes in as well as out. 77 is a value no measurement here would give, so it shows
    // whether the separator left the proposed width alone.
    int width = 77, height = 0;
    painter.MeasureItem(item, width, height);
    EXPECT_EQ(height, 3);
    if (GetParam().withImages)
        EXPECT_EQ(width, 77) << "the proposed width stays";
    else
        EXPECT_EQ(width, 35);
    const QImage image = RenderItem(painter, item, QRect(0, 0, 100, 3), {});
    const int from = GetParam().lineFrom;
    EXPECT_EQ(Pixel(image, 0, 1), QColor(203, 221, 246));
    EXPECT_EQ(Pixel(image, from - 1, 1), ItemFill);
    EXPECT_EQ(Pixel(image, from, 1), QColor(106, 140, 203));
    EXPECT_EQ(Pixel(image, 99, 1), QColor(106, 140, 203));
    // The line takes the middle one of the three rows; above and below it the fill is seen.
    EXPECT_EQ(Pixel(image, from, 0), ItemFill);
    EXPECT_EQ(Pixel(image, from, 2), ItemFill);
}

INSTANTIATE_TEST_SUITE_P(Menus, SeparatorTest, ::testing::Values(SeparatorCase{true, 33}, SeparatorCase{false, 34}));

TEST_F(MenuPainterTest, SelectedItemIsOutlinedInNavyOnLightOrangeWithCaptionShadow)
{
    TMenuItem item = PopupItem(u"Сохранить");
    const QImage image = RenderItem(painter, item, QRect(0, 0, 120, 22), {odSelected});
    EXPECT_EQ(Pixel(image, 0, 0), Navy);
    EXPECT_EQ(Pixel(image, 119, 21), Navy);
    EXPECT_EQ(Pixel(image, 60, 0), Navy);
    // The light orange starts one pixel inside the edge, also at the opposite corner, so the
    // outline is one pixel thick.
    EXPECT_EQ(Pixel(image, 1, 1), QColor(255, 238, 194));
    EXPECT_EQ(Pixel(image, 118, 20), QColor(255, 238, 194));
    // The shadow's pixels are counted and not located, so the test does not depend on letter
    // shapes. The exact colour can be compared only because the fixture turns smoothing off.
    EXPECT_GT(CountOf(image, [](QColor c) { return c == QColor(198, 211, 239); }), 10);
}

// brush and outline are the expected colours of the box. outline is read only for items without an
// icon, as the box behind an icon is navy in every case.
struct CheckedCase {
    const char *name;
    bool withImage;
    bool radio;
    bool selected;
    QColor brush;
    QColor outline;
};

class CheckedItemTest : public MenuPainterTest, public ::testing::WithParamInterface<CheckedCase>
{
};

TEST_P(CheckedItemTest, OrangeBoxBehindIconOrGlyph)
{
    const CheckedCase &c = GetParam();
    TMenuItem item = PopupItem(u"По возрастанию", true, c.withImage);
    item.Checked = true;
    item.RadioItem = c.radio;
    // The conversions give both branches of the condition the same type.
    const QImage image = RenderItem(painter, item, QRect(0, 0, 140, 22), c.selected ? TOwnerDrawState(odSelected) : TOwnerDrawState());
    // An icon takes the place of the tick or dot, so a radio item with an icon differs from a
    // plain one only by the box.
    if (c.withImage) {
        // Box (1,1)..(22,20) outlined navy, the icon on it.
        EXPECT_EQ(Pixel(image, 1, 1), Navy);
        EXPECT_EQ(Pixel(image, 22, 20), Navy);
        EXPECT_EQ(Pixel(image, 2, 2), c.brush);
        EXPECT_EQ(Pixel(image, 21, 19), c.brush);
        EXPECT_EQ(Pixel(image, 10, 10), QColor(200, 40, 40));
        EXPECT_NE(Pixel(image, 23, 10), c.brush);
    } else {
        // A 21 x 20 box: x 1..21, y 1..20; the glyph at (5, 5).
        EXPECT_EQ(Pixel(image, 1, 1), c.outline);
        EXPECT_EQ(Pixel(image, 21, 20), c.outline);
        EXPECT_EQ(Pixel(image, 2, 2), c.brush);
        EXPECT_EQ(Pixel(image, 20, 19), c.brush);
        EXPECT_NE(Pixel(image, 22, 10), c.brush);
        // The search leaves out the box's edge at x 1 and 21 and at y 1 and 20. An unselected box
        // is outlined in the glyph's own black, which would otherwise be counted as part of it.
        const QRect glyph = BoundsOf(image, [](QColor col) { return col == QColor(0, 0, 0); }, QRect(2, 2, 19, 18));
        // The glyph is drawn at (5, 5): the dot covers 3..8 in its table and so 8..13 here, and
        // the tick's columns 2..8 become 7..13.
        if (c.radio)
            EXPECT_EQ(glyph, QRect(QPoint(8, 8), QPoint(13, 13)));
        else
            EXPECT_EQ(glyph, QRect(QPoint(7, 8), QPoint(13, 14)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, CheckedItemTest,
    ::testing::Values(CheckedCase{"radio_icon", true, true, false, QColor(255, 192, 111), Navy},
                      CheckedCase{"radio_icon_selected", true, true, true, QColor(254, 128, 62), Navy},
                      CheckedCase{"tick", false, false, false, QColor(255, 192, 111), QColor(0, 0, 0)},
                      CheckedCase{"dot", false, true, false, QColor(255, 192, 111), QColor(0, 0, 0)},
                      CheckedCase{"dot_selected", false, true, true, QColor(254, 128, 62), Navy}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MenuPainterTest, CheckedButDisabledItemHasNoBox)
{
    TMenuItem item = PopupItem(u"X", true, false);
    item.Checked = true;
    item.Enabled = false;
    const QImage image = RenderItem(painter, item, QRect(0, 0, 100, 22), {odDisabled});
    // Black is counted too, so a glyph or an outline drawn without the orange box would also be
    // found. The caption does not disturb the count, as disabled text is grey.
    EXPECT_EQ(CountOf(image, [](QColor c) { return c == QColor(255, 192, 111) || c == QColor(0, 0, 0); }), 0);
}

TEST_F(MenuPainterTest, DisabledItemIsGreyAndNeverHighlighted)
{
    TMenuItem item = PopupItem(u"Вставить");
    item.Enabled = false;
    // Both states are set at once, and disabled has to win over selected.
    const QImage image = RenderItem(painter, item, QRect(0, 0, 120, 22), {odSelected, odDisabled});
    // The gutter of a disabled item runs between two lighter blues than that of an enabled one.
    EXPECT_EQ(Pixel(image, 0, 0), QColor(227, 239, 255));
    EXPECT_EQ(Pixel(image, 24, 21), QColor(135, 173, 228));
    EXPECT_EQ(Pixel(image, 119, 21), ItemFill);
    EXPECT_EQ(CountOf(image, [](QColor c) { return c == Navy || c == QColor(255, 238, 194); }), 0);
    // The icon in grey: (200, 40, 40) -> 0.3*200 + 0.59*40 + 0.11*40 = 88; its
    // white border row and column left out (the gutter shows through).
    EXPECT_EQ(Pixel(image, 10, 10), QColor(88, 88, 88));
    // Row 3 is the icon's white top row. The gutter changes only from left to right, so the row
    // above it has the same colour in this column.
    EXPECT_EQ(Pixel(image, 10, 3), Pixel(image, 10, 2));
    // The text in (141, 141, 141): nothing darker, and solid pixels of it.
    const QRect textArea(30, 0, 90, 22);
    // The area starts at 30, past the icon, whose grey of 88 would break the check that nothing is
    // darker than the text.
    EXPECT_GT(CountOf(image, [](QColor c) { return c == QColor(141, 141, 141); }, textArea), 5);
    EXPECT_EQ(CountOf(image, [](QColor c) { return c.red() < 141 || c.green() < 141 || c.blue() < 141; }, textArea), 0);
}

TEST_F(MenuPainterTest, DefaultItemIsBold)
{
    // Smoothed, as the program draws its menus, and crisp.
    for (const bool smooth : {true, false}) {
        painter.Font.setStyleStrategy(smooth ? QFont::PreferDefault : QFont::NoAntialias);
        TMenuItem item = PopupItem(u"Печать Б.Д.");
        item.ShortCut = u"Ctrl+P";
        const QImage normal = RenderItem(painter, item, QRect(0, 0, 160, 22), {});
        const QImage bold = RenderItem(painter, item, QRect(0, 0, 160, 22), {odDefault});
        const QRect text(25, 0, 135, 22);
        // The ground has a grey level of 246, so only the letters add ink. Bold must have more
        // than a quarter extra: against 4000 for the normal text it needs over 5000.
        EXPECT_GT(Ink(bold, text, 246), Ink(normal, text, 246) * 5 / 4) << (smooth ? "smoothed" : "crisp");
    }
    // Drawing a default item must not leave its bold weight in the font that the next items are
    // drawn with.
    EXPECT_TRUE(painter.Font.weight() == QFont::Normal) << "the painter's own font stays regular";
}

TEST_F(MenuPainterTest, ShortcutEndsFivePixelsFromTheRight)
{
    TMenuItem item = PopupItem(u"Печать");
    item.ShortCut = u"Ctrl+P";
    const QImage image = RenderItem(painter, item, QRect(0, 0, 200, 22), {});
    // Only the right half is searched, so the caption on the left cannot be taken for the
    // shortcut.
    const QRect ink = BoundsOf(image, [](QColor c) { return c.red() < 160 && c.red() == c.blue(); }, QRect(100, 0, 100, 22));
    ASSERT_FALSE(ink.isNull());
    // Five free pixels put the last possible column at 194. The two below it are accepted as well,
    // for a last letter that does not fill its width.
    EXPECT_LE(ink.right(), 200 - 5 - 1);
    EXPECT_GE(ink.right(), 200 - 5 - 3);
}

TEST_F(MenuPainterTest, TooLongCaptionEndsInAnEllipsis)
{
    TMenuItem item = PopupItem(u"Очень длинный пункт меню, который не помещается");
    // The canvas goes on past the item's right edge at 90, so a caption that was not shortened
    // would leave pixels on the magenta.
    const QImage image = RenderItem(painter, item, QRect(0, 0, 90, 22), {}, QSize(200, 22));
    // Not clipped to the item, but cut short: nothing drawn far right of it.
    EXPECT_EQ(CountOf(image, [](QColor c) { return !IsMagenta(c); }, QRect(95, 0, 105, 22)), 0);
}

// ---------------------------------------------------------------------------
// Menu-bar items

TEST_F(MenuPainterTest, OpenBarItemHasAWhiteBottomEdge)
{
    TMenuItem item;
    item.Caption = u"&Файл";
    item.Bar = true;
    item.Images = MenuImageSize;
    // The state is selected, which for a bar item means that its menu is open.
    const QImage image = RenderItem(painter, item, QRect(0, 0, 40, 20), {odSelected});
    const QColor frame(0, 45, 250);
    EXPECT_EQ(Pixel(image, 0, 0), frame);
    EXPECT_EQ(Pixel(image, 39, 0), frame);
    EXPECT_EQ(Pixel(image, 0, 19), frame);
    EXPECT_EQ(Pixel(image, 39, 19), frame);
    // The corners belong to the frame, so the white edge runs only from 1 to 38 of the 40 columns.
    for (int x = 1; x <= 38; ++x)
        ASSERT_EQ(Pixel(image, x, 19), QColor(255, 255, 255)) << x;
    EXPECT_EQ(Pixel(image, 1, 1), QColor(227, 239, 255));
    // The gradient lies inside the frame: its first row is 1 and its last 18, and both have the
    // exact end colours.
    EXPECT_EQ(Pixel(image, 1, 18), QColor(147, 181, 231));
}

TEST_F(MenuPainterTest, HotBarItemIsOrangeGradientInNavyAndPlainBarItemIsBarBlue)
{
    TMenuItem item;
    item.Caption = u"Таблица";
    item.Bar = true;
    const QImage hot = RenderItem(painter, item, QRect(0, 0, 60, 20), {odHotLight});
    EXPECT_EQ(Pixel(hot, 0, 0), Navy);
    EXPECT_EQ(Pixel(hot, 59, 19), Navy);
    // Inside the navy outline the gradient again takes rows 1 to 18, with its end colours in the
    // first and the last.
    EXPECT_EQ(Pixel(hot, 1, 1), QColor(255, 244, 204));
    EXPECT_EQ(Pixel(hot, 1, 18), QColor(255, 214, 154));
    const QImage plain = RenderItem(painter, item, QRect(0, 0, 60, 20), {});
    EXPECT_EQ(Pixel(plain, 0, 0), QColor(158, 190, 245));
    EXPECT_EQ(Pixel(plain, 59, 19), QColor(158, 190, 245));
    // Centred caption.
    const QRect ink = BoundsOf(plain, [](QColor c) { return c.red() < 100; });
    ASSERT_FALSE(ink.isNull());
    // The middle of a 60 pixel item is 30. Two pixels either way allow for the side space of the
    // letters and the integer division.
    EXPECT_LE(std::abs((ink.left() + ink.right()) / 2 - 30), 2);
}

TEST_F(MenuPainterTest, BarTailRunsFromBarLeftToTheClipEndLessTheInset)
{
    // Replaces the fixture's far value, so that the tail falls inside the canvas.
    painter.BarLeft = 100;
    painter.BarRightInset = 4;
    TMenuItem item;
    item.Caption = u"Файл";
    item.Bar = true;
    const QImage image = RenderItem(painter, item, QRect(0, 0, 40, 20), {}, QSize(300, 20));
    EXPECT_TRUE(IsMagenta(Pixel(image, 50, 5))) << "between the item and BarLeft";
    EXPECT_TRUE(IsMagenta(Pixel(image, 99, 5)));
    EXPECT_EQ(Pixel(image, 100, 0), QColor(158, 190, 245));
    // The canvas ends at 300 and the inset takes 4, so the tail's last column is 295. It has the
    // end colour of a gradient that began at 100.
    EXPECT_EQ(Pixel(image, 295, 19), QColor(195, 218, 249));
    EXPECT_TRUE(IsMagenta(Pixel(image, 296, 5)));
}

// ---------------------------------------------------------------------------
// Grey images

TEST(DrawGrayImageTest, GreysEveryPixelAndLeavesWhiteOut)
{
    QImage source(3, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(255, 255, 255));
    source.setPixel(2, 0, qRgb(10, 200, 30));
    const QIcon icon(QPixmap::fromImage(source));
    QImage canvas(5, 3, QImage::Format_RGB32);
    canvas.fill(QColor(255, 0, 255));
    QPainter p(&canvas);
    // Drawn at (1, 1), so source column x lands on canvas column x + 1, with a magenta column on
    // either side.
    DrawGrayImage(p, icon, QSize(3, 1), 1, 1);
    p.end();
    EXPECT_EQ(Pixel(canvas, 1, 1), QColor(77, 77, 77));   // 76.5 rounded
    EXPECT_TRUE(IsMagenta(Pixel(canvas, 2, 1)));           // white: left out
    // 0.3 * 10 + 0.59 * 200 + 0.11 * 30 = 3 + 118 + 3.3, rounded down this time.
    EXPECT_EQ(Pixel(canvas, 3, 1), QColor(124, 124, 124)); // 124.3
    EXPECT_TRUE(IsMagenta(Pixel(canvas, 0, 1)));
    EXPECT_TRUE(IsMagenta(Pixel(canvas, 4, 1)));
    EXPECT_TRUE(IsMagenta(Pixel(canvas, 1, 0)));
}

// ---------------------------------------------------------------------------
// States and shortcut texts

struct StateCase {
    QStyle::State state;
    bool bar;
    bool defaultItem;
    TOwnerDrawState expected;
};

class OwnerDrawStateTest : public ::testing::TestWithParam<StateCase>
{
};

// Qt has a flag for enabled but none for disabled, so the absence of State_Enabled has to give
// odDisabled: State_Selected alone becomes odSelected | odDisabled.
TEST_P(OwnerDrawStateTest, MapsQtStatesToOwnerDrawFlags)
{
    const StateCase &c = GetParam();
    EXPECT_EQ(OwnerDrawState(c.state, c.bar, c.defaultItem), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    States, OwnerDrawStateTest,
    ::testing::Values(StateCase{QStyle::State_Enabled, false, false, {}},
                      StateCase{QStyle::State_Enabled | QStyle::State_Selected, false, false, odSelected},
                      StateCase{QStyle::State_Selected, false, false, odSelected | odDisabled},
                      StateCase{QStyle::State_Enabled, false, true, odDefault},
                      // A bar item with its menu open is selected; with the pointer over it only, hot.
                      StateCase{QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_Sunken, true, false, odSelected},
                      StateCase{QStyle::State_Enabled | QStyle::State_Selected, true, false, odHotLight},
                      StateCase{QStyle::State_Enabled, true, false, {}}));

struct ShortCutCase {
    QKeyCombination key;
    const char16_t *text;
};

class ShortCutTextTest : public ::testing::TestWithParam<ShortCutCase>
{
};

// The modifiers come out in a fixed order whatever the order in the key combination, and keys such
// as Backspace, Delete and Insert have short names of their own.
TEST_P(ShortCutTextTest, ModifiersShiftCtrlAltThenKeyName)
{
    const QKeySequence sequence(GetParam().key);
    EXPECT_EQ(ShortCutToText(sequence), QString::fromUtf16(GetParam().text));
    char16_t small[4];
    // The buffer version returns how many characters it wrote: 2 for "F2", but 4 for "Ctrl+Alt+S",
    // where the text is cut.
    EXPECT_EQ(ShortCutToText(sequence, small, 4), std::min<int>(4, QString::fromUtf16(GetParam().text).size()))
        << "never writes past the buffer";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ShortCutTextTest,
    ::testing::Values(ShortCutCase{Qt::CTRL | Qt::ALT | Qt::Key_S, u"Ctrl+Alt+S"},
                      ShortCutCase{Qt::SHIFT | Qt::CTRL | Qt::Key_X, u"Shift+Ctrl+X"},
                      ShortCutCase{Qt::ALT | Qt::Key_Backspace, u"Alt+BkSp"},
                      ShortCutCase{Qt::SHIFT | Qt::Key_Delete, u"Shift+Del"},
                      ShortCutCase{Qt::CTRL | Qt::Key_Insert, u"Ctrl+Ins"},
                      ShortCutCase{QKeyCombination(Qt::Key_Insert), u"Ins"},
                      ShortCutCase{QKeyCombination(Qt::Key_F2), u"F2"},
                      ShortCutCase{Qt::SHIFT | Qt::Key_F12, u"Shift+F12"},
                      ShortCutCase{Qt::CTRL | Qt::Key_Delete, u"Ctrl+Del"}));

TEST(MenuPainterLifetime, CreateAndFreeTheProgramWideObjects)
{
    // Starts from an empty state whatever ran before. There may be no painter at this point, so
    // freeing has to work without one.
    FreeMenuPainter();
    EXPECT_EQ(MenuPainter, nullptr);
    CreateMenuPainter();
    ASSERT_NE(MenuPainter, nullptr);
    // Kept to show that a second create returns to the same object and does not put a new one in
    // its place.
    TOffice2003Menu *first = MenuPainter;
    CreateMenuPainter();
    EXPECT_EQ(MenuPainter, first) << "a second call keeps the painter";
    EXPECT_EQ(MenuPainter->MinHeight, 22);
    EXPECT_EQ(MenuPainter->MinWidth, 0);
    EXPECT_EQ(MenuPainter->Font.family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(MenuPainter->Font.pixelSize(), 11);
    EXPECT_FALSE(MenuPainter->Font.bold());
    // One call frees everything although create was called twice, so the calls are not counted and
    // need not be paired.
    FreeMenuPainter();
    EXPECT_EQ(MenuPainter, nullptr);
    EXPECT_EQ(CheckGlyph, nullptr);
    EXPECT_EQ(RadioGlyph, nullptr);
    EXPECT_EQ(ScratchBitmap, nullptr);
}

TEST(MenuBarMetrics, BarLeftIsCaptionWidthsInTheCaptionFontPlusExtra)
{
    const QFont font = SystemCaptionFont();
    EXPECT_TRUE(font.bold());
    const QFontMetrics fm(font);
    // Each caption is measured on its own in the bold caption font, and the extra is added once to
    // the sum: widths of 30 and 40 with an extra of 10 would give 80.
    EXPECT_EQ(MenuBarLeft({u"Правка"}, 2), fm.horizontalAdvance(QStringLiteral("Правка")) + 2);
    EXPECT_EQ(MenuBarLeft({u"Файл", u"Таблица", u"Запись", u"Сервис", u"Справка"}, 10),
              fm.horizontalAdvance(QStringLiteral("Файл")) + fm.horizontalAdvance(QStringLiteral("Таблица"))
                  + fm.horizontalAdvance(QStringLiteral("Запись")) + fm.horizontalAdvance(QStringLiteral("Сервис"))
                  + fm.horizontalAdvance(QStringLiteral("Справка")) + 10);
}

} // namespace
