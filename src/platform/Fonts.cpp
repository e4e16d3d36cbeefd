/*
 * Loads two font families from one folder into the application's font database when Qt does not
 * find them there already.
 */
#include "platform/Fonts.h"

#include <QFile>
#include <QFontDatabase>

namespace Fonts {

QString wineFontDirectory() { return QStringLiteral("/usr/share/wine/fonts"); }

void registerProgramFonts()
{
    struct Family { QString name; QStringList files; };
    const Family families[] = {
        {QStringLiteral("Tahoma"), {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")}},
        {QStringLiteral("MS Sans Serif"), {QStringLiteral("ms_sans_serif.ttf")}},
    };
    for (const Family &family : families) {
        // Checked by family, before any file: a family already known is skipped whole, bold file
        // included.
        if (QFontDatabase::hasFamily(family.name))
            continue;
        for (const QString &file : family.files) {
            const QString path = wineFontDirectory() + QLatin1Char('/') + file;
            // A file that is not there is passed over without a message.
            if (QFile::exists(path))
                QFontDatabase::addApplicationFont(path);
        }
    }
}

} // namespace Fonts
