#include "office/OfficeFiles.h"

#include "platform/FileNames.h"

#include <QPalette>
#include <QStringList>
#include <QWidget>

// The pictures live in the core library's resources; a static library
// needs them registered by name.
static void InitOfficeResources()
{
    // Q_INIT_RESOURCE declares a function of its own and does not work inside a namespace, so this
    // function stays at global scope.
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(office);
        done = true;
    }
}

QString FileFilter(const QList<TFileType> &types)
{
    QStringList parts;
    for (const TFileType &type : types) {
        // ".html" with ".htm" as a further extension gives the pattern "*.html;*.htm".
        QStringList patterns{QLatin1Char('*') + type.Extension};
        for (const QString &more : type.MoreExtensions)
            patterns << QLatin1Char('*') + more;
        const QString pattern = patterns.join(QLatin1Char(';'));
        parts << type.Description + QStringLiteral(" (") + pattern + QLatin1Char(')') << pattern;
    }
    // Goes last, so that type n keeps filter position n.
    parts << QStringLiteral("Все файлы (*.*)") << QStringLiteral("*.*");
    return parts.join(QLatin1Char('|'));
}

QString OpenFileFilter(const QString &allTypesDescription, const QList<TFileType> &types)
{
    QStringList patterns;
    for (const TFileType &type : types) {
        patterns << QLatin1Char('*') + type.Extension;
        for (const QString &more : type.MoreExtensions)
            patterns << QLatin1Char('*') + more;
    }
    const QString pattern = patterns.join(QLatin1Char(';'));
    return allTypesDescription + QStringLiteral(" (") + pattern + QStringLiteral(")|") + pattern + QLatin1Char('|')
         + FileFilter(types);
}

QString ChosenExtension(const QList<TFileType> &types, int filterIndex)
{
    if (types.isEmpty())
        return QString();
    // With three types, position 2 gives at(1), while position 4 is "all files" and falls through
    // to the first type.
    if (filterIndex >= 1 && filterIndex <= types.size())
        return types.at(filterIndex - 1).Extension;
    return types.constFirst().Extension;
}

QString TargetFileName(const QList<TFileType> &types, const QString &fileName, const QString &extension)
{
    // Both sides are lower-cased only for comparing: "BOOK.XLSX" matches ".xlsx" and is returned
    // with its capitals.
    const QString own = LowerAsciiLetters(FileExtension(fileName));
    if (!own.isEmpty()) {
        for (const TFileType &type : types) {
            if (own == LowerAsciiLetters(type.Extension))
                return fileName;
            for (const QString &more : type.MoreExtensions)
                if (own == LowerAsciiLetters(more))
                    return fileName;
        }
    }
    return EnsureExtension(fileName, extension);
}

QPixmap OfficePicture(const QString &name)
{
    // Has to come first: a resource path that is not registered gives a null pixmap.
    InitOfficeResources();
    return QPixmap(QStringLiteral(":/office/pictures/%1.png").arg(name));
}

void GreyDisabledText(QWidget *form)
{
    QPalette palette = form->palette();
    const QColor grey(128, 128, 128);
    // Labels draw with WindowText, buttons with ButtonText and line edits with Text.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, grey);
    form->setPalette(palette);
}
