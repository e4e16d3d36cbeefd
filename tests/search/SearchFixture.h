#pragma once

#include "support/SeamFixture.h"
#include "support/TestHelpers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Eight records that tell the ways of comparing apart: letter case, "Ё", a
// trailing blank, an empty cell and a cell of one blank.
//   1 "Иванов"          2 "иванова"   3 "Ёлкин"   4 "Петров " (trailing blank)
//   5 "" (all empty)     6 " "         7 "Сидоров-Иванов"      8 "Петров"
QList<QStringList> SearchRecords();

// "Обнаружено вхождение: строка №" + each row.
QStringList HitLines(const QList<int> &rows);
// The same lines as a file holds them: Windows-1251 bytes written out
// here by hand, each line ending in CR LF.
QByteArray HitFileBytes(const QList<int> &rows);

QByteArray ReadAll(const QString &fileName);
void WriteAll(const QString &fileName, const QByteArray &bytes);

// Each call a progress window gets, appended to a log.
