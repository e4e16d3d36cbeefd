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

QTranslator *LoadQtTranslations()
{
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
