#include "platform/Collation.h"

#include <optional>

namespace {

std::optional<QLocale> &pinned()
{
    static std::optional<QLocale> locale;
    return locale;
}

std::optional<QCollator> &cached()
{
    static std::optional<QCollator> collator;
    return collator;
}

} // namespace

QLocale Collation::locale()
{
    if (pinned())
        return *pinned();
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C || system.name() == QLatin1String("C"))
        return QLocale(QLocale::Russian, QLocale::Russia);
    return system;
}

const QCollator &Collation::collator()
{
    std::optional<QCollator> &c = cached();
    if (!c) {
        c.emplace(locale());
        c->setCaseSensitivity(Qt::CaseInsensitive);
        c->setNumericMode(false);
        c->setIgnorePunctuation(false);
    }
    return *c;
}

int Collation::compare(const QString &a, const QString &b) { return collator().compare(a, b); }

void Collation::setLocaleForTesting(const QLocale &locale)
{
    pinned() = locale;
    cached().reset();
}

void Collation::resetLocale()
{
    pinned().reset();
    cached().reset();
}

QString Collation::fold(const QString &text)
{
    QString folded = text.toLower();
    folded.replace(QChar(0x0451), QChar(0x0435));
    return folded;
}
