#include "platform/Fonts.h"

#include <QFile>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

namespace Fonts {

QString wineFontDirectory() { return QStringLiteral("/usr/share/wine/fonts"); }

namespace {

// Whether fontconfig's current configuration (the system's fonts and the
// program's own) has a font of this family.
bool fontconfigHasFamily(const char *family)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, static_cast<char *>(nullptr));
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

} // namespace

void registerProgramFonts()
{
    // The fonts go to fontconfig itself, before Qt reads its font list: Qt
    // then sees them as the system's, and neither reads the list twice nor
    // takes them away one by one when the application object ends.
    if (!FcInit())
        return;
    struct Family { const char *name; const char *files[2]; };
    const Family families[] = {
        {"Tahoma", {"tahoma.ttf", "tahomabd.ttf"}},
        {"MS Sans Serif", {"ms_sans_serif.ttf", nullptr}},
    };
    const auto fontFile = [](const char *file) { return wineFontDirectory() + QLatin1Char('/') + QLatin1String(file); };
    for (const Family &family : families) {
        if (fontconfigHasFamily(family.name))
            continue;
        for (const char *file : family.files) {
            if (file && QFile::exists(fontFile(file)))
                FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(QFile::encodeName(fontFile(file)).constData()));
        }
    }
    // Where Qt had read the font list already (a platform theme that asked
    // for a font while the application object was made), it learns of them
    // as its own application fonts. Otherwise this is the first reading of
    // the list, which the first text drawn would have done anyway.
    for (const Family &family : families) {
        if (QFontDatabase::hasFamily(QLatin1String(family.name)))
            continue;
        for (const char *file : family.files) {
            if (file && QFile::exists(fontFile(file)))
                QFontDatabase::addApplicationFont(fontFile(file));
        }
    }
}

} // namespace Fonts
