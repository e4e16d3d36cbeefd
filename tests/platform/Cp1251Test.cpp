/*
 * Checks the conversion both ways: bytes that must survive it, letters with known codes, and
 * characters the code page lacks.
 */
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

TEST(Cp1251, EveryByteSurvivesARoundTrip)
{
    // 0x98, the code page's one unassigned byte, included.
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        EXPECT_EQ(Cp1251::encode(Cp1251::decode(one)), one) << b;
    }
}

TEST(Cp1251, DecodesRussianLetters)
{
    EXPECT_EQ(Cp1251::decode(QByteArray("\xC0\xE1\xE2\xB8\xA8\xB9")), QStringLiteral("АбвёЁ№"));
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // ж is 0xE6 and € is 0x88, while ✓ and 漢 become one question mark each.
    EXPECT_EQ(Cp1251::encode(u"ж€✓漢"), QByteArray("\xE6\x88??"));
    EXPECT_TRUE(Cp1251::canEncode(u"Ёлка № 5 — «да»"));
    EXPECT_FALSE(Cp1251::canEncode(u"✓"));
}
