#pragma once

// The program's hints have a short and a long part, separated by "|": the
// tooltip shows the short part, the status bar the long one; a hint without
// "|" is both. Widgets carry the whole hint ("short|long") in their toolTip
// (actions in theirs); the hint window shows ShortHint of it.

#include <QObject>
#include <QString>
#include <QStringView>
#include <QVariant>

inline QString ShortHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

inline QString LongHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

// A hint built from record text is shown whole: an object whose dynamic
// property WholeHintProperty is true has no short and long parts.
inline constexpr const char *WholeHintProperty = "varnelWholeHint";

inline bool IsWholeHint(const QObject *object)
{
    return object && object->property(WholeHintProperty).toBool();
}
