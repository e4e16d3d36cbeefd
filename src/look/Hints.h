#pragma once

// The program's hints have a short and a long part, separated by "|": the
// tooltip shows the short part, the status bar the long one; a hint without
// "|" is both. Widgets carry the whole hint ("short|long") in their toolTip
// (actions in theirs); the hint window shows ShortHint of it.
//
// A hint built from record text is a whole hint: a "|" in the record is part
// of the text, not a split. Its owner (widget or action) carries the dynamic
// property WholeHintProperty = true, and the hint window shows its tooltip
// as it stands.

#include <QObject>
#include <QString>
#include <QStringView>
#include <QVariant>

inline constexpr char WholeHintProperty[] = "varnelWholeHint";

// True when the object's hint is shown whole (no short and long parts).
inline bool IsWholeHint(const QObject *object)
{
    return object && object->property(WholeHintProperty).toBool();
}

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

