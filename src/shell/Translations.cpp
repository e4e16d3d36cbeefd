#include "shell/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void UseRussianLocale()
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QByteArray all = qgetenv("LC_ALL");
    const bool hadAll = qEnvironmentVariableIsSet("LC_ALL");
    qputenv("LC_ALL", "ru_RU.UTF-8");
    // Read now, with the variable set, and kept for the rest of the run.
    const QLocale system = QLocale::system();
    if (hadAll)
        qputenv("LC_ALL", all);
    else
        qunsetenv("LC_ALL");
    Q_UNUSED(system);
    QLocale::setDefault(russian);
}

namespace {

// Texts of Qt's file dialogs that the system's Russian translations lack:
// the type column's names of folders, drives and files.
class FileTypeTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        if (qstrcmp(sourceText, "Folder") == 0 || qstrcmp(sourceText, "File Folder") == 0)
            return QStringLiteral("Папка");
        if (qstrcmp(sourceText, "Drive") == 0)
            return QStringLiteral("Диск");
        if (qstrcmp(sourceText, "File") == 0)
            return QStringLiteral("Файл");
        return {};
    }
};

} // namespace

QTranslator *LoadQtTranslations()
{
    static bool fileTypes = false;
    if (!fileTypes) {
        fileTypes = true;
        QCoreApplication::installTranslator(new FileTypeTexts(QCoreApplication::instance()));
    }
    auto *translator = new QTranslator(QCoreApplication::instance());
    // qt_ru pulls in the translations of every Qt module the program uses.
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
