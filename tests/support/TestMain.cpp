// The main of every test program: the program's Russian locale, a
// QApplication on the offscreen platform with the program's fonts
// registered, then GoogleTest.
#include "platform/Fonts.h"
#include "shell/Translations.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // The program's locale, set as the program sets it.
    UseRussianLocale();
    QApplication app(argc, argv);
    Fonts::registerProgramFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
