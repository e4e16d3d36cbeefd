/*
 * Finds, compares and appends file-name extensions as plain text, without looking at the disk.
 */
#include "platform/FileNames.h"

QString FileExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    // In "dir.d/name" the last dot belongs to the folder, and the slash after it shows that.
    for (qsizetype i = dot + 1; i < name.size(); ++i) {
        const QChar ch = name.at(i);
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':'))
            return QString();
    }
    return name.mid(dot);
}

QString LowerAsciiLetters(QString text)
{
    for (QChar &ch : text) {
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            ch = QChar(ch.unicode() + ('a' - 'A'));
    }
    return text;
}

QString EnsureExtension(const QString &name, const QString &ext)
{
    // With ext ".txt", "A.TXT" stays as it is and "a.b" becomes "a.b.txt".
    if (LowerAsciiLetters(FileExtension(name)) == LowerAsciiLetters(ext))
        return name;
    return name + ext;
}
