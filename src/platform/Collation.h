#pragma once

#include <QCollator>
#include <QLocale>
#include <QString>

// The one comparison of record texts, for sorting and for whatever else
// orders records: case-insensitive, in the system's locale, Russian where
// the system's locale is C or POSIX (so "Ёлкин" sorts among the Е words).
namespace Collation {

QLocale locale();
const QCollator &collator();
// Below 0: a before b; 0: equal; above 0: a after b.
int compare(const QString &a, const QString &b);

// A text as matching sees it when letter case is ignored: lower case, with
// "ё" read as "е".
QString fold(const QString &text);

// Tests pin the locale; an empty optional (the default) follows the system.
void setLocaleForTesting(const QLocale &locale);
void resetLocale();

} // namespace Collation
