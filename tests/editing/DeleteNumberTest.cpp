// The record number of the delete dialog: what reads as a number, and what
// the repair keeps.
#include "editing/DeleteNumber.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// One typed text with both expected results: read is what ReadRecordNumber gives, std::nullopt
// meaning that the text is no number, and digits is what KeepDigits leaves of it.
struct NumberCase {
    const char16_t *typed;
    std::optional<int> read;
    const char16_t *digits;
};

class DeleteNumberTest : public ::testing::TestWithParam<NumberCase>
{
};

// Both functions get the same raw text and are judged apart. A text can read well and still lose
// every digit in the repair: "$A" reads as 10, but KeepDigits leaves "".
TEST_P(DeleteNumberTest, ReadsOrRepairs)
{
    const NumberCase &c = GetParam();
    const QString typed = QString::fromUtf16(c.typed);
    EXPECT_EQ(ReadRecordNumber(typed), c.read) << typed.toStdString();
    EXPECT_EQ(KeepDigits(typed), QString::fromUtf16(c.digits)) << typed.toStdString();
}

// Leading blanks are accepted, a trailing blank or a leading tab is not. "$", "x" and "0x" in
// either case mark hexadecimal and may follow a sign, so "-$A" is -10. KeepDigits keeps ASCII 0 to
// 9 only, so Arabic-Indic and full-width digits vanish.
INSTANTIATE_TEST_SUITE_P(
    Typed, DeleteNumberTest,
    ::testing::Values(NumberCase{u"", std::nullopt, u""}, NumberCase{u"12", 12, u"12"},
                      NumberCase{u" 12", 12, u"12"}, NumberCase{u"12 ", std::nullopt, u"12"},
                      NumberCase{u"+3", 3, u"3"}, NumberCase{u"-1", -1, u"1"}, NumberCase{u"$A", 10, u""},
                      NumberCase{u"$a", 10, u""}, NumberCase{u"x1F", 31, u"1"}, NumberCase{u"X1f", 31, u"1"},
                      NumberCase{u"0x10", 16, u"010"}, NumberCase{u"0X1", 1, u"01"}, NumberCase{u"-$A", -10, u""},
                      NumberCase{u"12a", std::nullopt, u"12"}, NumberCase{u"ab", std::nullopt, u""},
                      NumberCase{u"$", std::nullopt, u""}, NumberCase{u"0x", std::nullopt, u"0"},
                      NumberCase{u"+", std::nullopt, u""}, NumberCase{u"$G", std::nullopt, u""},
                      NumberCase{u"1 2", std::nullopt, u"12"}, NumberCase{u"\u0661\u0662", std::nullopt, u""},
                      NumberCase{u"\uff11\uff12", std::nullopt, u""}, NumberCase{u"\t5", std::nullopt, u"5"}));

TEST(DeleteNumber, NumbersBeyond32BitsAreNotNumbers)
{
    EXPECT_EQ(ReadRecordNumber(u"2147483647"), std::numeric_limits<int>::max());
    EXPECT_EQ(ReadRecordNumber(u"-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(ReadRecordNumber(u"2147483648"), std::nullopt);
    // Hexadecimal 100000000 is 2^32; cut to 32 bits it would pass as 0.
    EXPECT_EQ(ReadRecordNumber(u"$100000000"), std::nullopt);
    EXPECT_EQ(DigitsValue(u""), 0);
    EXPECT_EQ(DigitsValue(u"0012"), 12);
    // DigitsValue stops at the largest int where ReadRecordNumber refuses.
    EXPECT_EQ(DigitsValue(u"99999999999"), std::numeric_limits<int>::max());
}

} // namespace
