// The program's fonts from fonts-wine: every application object the tests
// make finds them by family, and a second registration adds nothing.
#include "platform/Fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

TEST(Fonts, TahomaAndMsSansSerifResolveToThemselves)
{
    if (!QFile::exists(Fonts::wineFontDirectory() + "/tahoma.ttf"))
        GTEST_SKIP() << "fonts-wine is not installed";
    Fonts::registerProgramFonts(); // again: harmless
    for (const char *family : {"Tahoma", "MS Sans Serif"}) {
        EXPECT_TRUE(QFontDatabase::hasFamily(QString::fromLatin1(family))) << family;
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(family), 8)).family(), QString::fromLatin1(family)) << family;
    }
    QFont bold(QStringLiteral("Tahoma"), 8);
    bold.setBold(true);
    EXPECT_TRUE(QFontInfo(bold).bold());
    EXPECT_EQ(QFontDatabase::families().count(QStringLiteral("Tahoma")), 1);
}

} // namespace
