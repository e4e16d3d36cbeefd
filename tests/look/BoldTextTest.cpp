// Bold texts carry clearly more ink than regular ones, in the program's
// Tahoma at the sizes its forms use, smoothed as the program draws them.

#include "LookTestSupport.h"
#include "look/BoldText.h"
#include "look/XPLabel.h"

#include <gtest/gtest.h>

using namespace LookTest;

namespace {

QFont Tahoma(int pixels, bool bold, bool smooth = true)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    if (!smooth)
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

struct OverstrikeCase {
    const char *name;
    QFont font;
    bool overstruck;
};

class BoldOverstrikeTest : public ::testing::TestWithParam<OverstrikeCase>
{
};

TEST_P(BoldOverstrikeTest, OnlyABoldFaceThatDrawsLightIsStruckTwice)
{
    EXPECT_EQ(BoldNeedsOverstrike(GetParam().font), GetParam().overstruck);
    EXPECT_EQ(BoldOverhang(GetParam().font), GetParam().overstruck ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, BoldOverstrikeTest,
    ::testing::Values(
        // Smoothed, the bold face's outlines are as thin as the regular ones.
        OverstrikeCase{"smoothed_bold", Tahoma(11, true), true},
        OverstrikeCase{"smoothed_bold_large", Tahoma(19, true), true},
        // Crisp at 11 pixels, the face's own bold bitmaps are heavy already.
        OverstrikeCase{"crisp_bold_bitmaps", Tahoma(11, true, false), false},
        OverstrikeCase{"regular", Tahoma(11, false), false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BoldTextTest, XPLabelInABoldFontCarriesClearlyMoreInk)
{
    for (const int pixels : {11, 13, 16, 19}) {
        QWidget form;
        QPalette white;
        white.setColor(QPalette::Window, Qt::white);
        form.setPalette(white);
        form.setAutoFillBackground(true);
        form.resize(300, 40);
        auto ink = [&](bool bold) {
            auto *label = new TXPLabel(&form);
            label->setFont(Tahoma(pixels, bold));
            label->SetForegroundColor(Qt::black);
            label->SetBackgroundColor(Qt::white); // no shadow to count
            label->SetCaption(QStringLiteral("Телефон: Иванов"));
            const qint64 result = Ink(form.grab().toImage());
            delete label;
            return result;
        };
        const qint64 regular = ink(false);
        ASSERT_GT(regular, 0);
        EXPECT_GT(ink(true), regular * 5 / 4) << pixels << " pixels";
    }
}

} // namespace
