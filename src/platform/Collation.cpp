#include "platform/Collation.h"

#include <optional>
#include <vector>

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
    // A system without a real language setting gets Russian order.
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
    // The kept collator belongs to the former locale; dropping it makes the next compare build a
    // new one and ends references from collator().
    cached().reset();
}

void Collation::resetLocale()
{
    pinned().reset();
    cached().reset();
}

QString Collation::fold(const QString &text)
{
    // One lookup a character: the filter folds every cell of a full table
    // at its first keystroke.
    static const std::vector<char16_t> table = [] {
        std::vector<char16_t> t(0x10000);
        for (std::size_t c = 0; c < t.size(); ++c) {
            const char16_t lower = QChar(char16_t(c)).toLower().unicode();
            t[c] = lower == 0x0451 ? char16_t(0x0435) : lower;
        }
        return t;
    }();
    QString folded(text.size(), Qt::Uninitialized);
    const char16_t *from = reinterpret_cast<const char16_t *>(text.constData());
    char16_t *to = reinterpret_cast<char16_t *>(folded.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        to[i] = table[from[i]];
    return folded;
}
