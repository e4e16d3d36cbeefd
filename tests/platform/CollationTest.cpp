// The one collation of record texts.
#include "platform/Collation.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class CollationTest : public ::testing::Test
{
protected:
    // The locale set for a test is shared by every later comparison in the process, so it is put
    // back even when a test fails.
    void TearDown() override { Collation::resetLocale(); }
};

QStringList sorted(QStringList texts)
{
    // The sort is stable, so texts that compare equal keep the order they were given in.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString &a, const QString &b) { return Collation::compare(a, b) < 0; });
    return texts;
}

TEST_F(CollationTest, RussianOrderIgnoresCaseAndKeepsЁAmongЕ)
{
    Collation::setLocaleForTesting(QLocale(QLocale::Russian, QLocale::Russia));
    // By code point Ё (U+0401) would come before А (U+0410). Here it must land between Ежов and
    // Жуков.
    EXPECT_EQ(sorted({"Яковлев", "Ёлкин", "Ежов", "Абрамов", "Жуков", ""}),
              (QStringList{"", "Абрамов", "Ежов", "Ёлкин", "Жуков", "Яковлев"}));
    EXPECT_EQ(Collation::compare("иванов", "Иванов"), 0);
    EXPECT_LT(Collation::compare("Иванов", "Иванова"), 0);
}

TEST_F(CollationTest, ACOrPosixSystemGetsRussian)
{
    // The machine's own locale decides which branch is checked.
    if (QLocale::system().language() == QLocale::C)
        EXPECT_EQ(Collation::locale().language(), QLocale::Russian);
    else
        EXPECT_EQ(Collation::locale(), QLocale::system());
}

} // namespace
