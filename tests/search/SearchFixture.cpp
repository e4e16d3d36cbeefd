/*
 * Supplies what the search tests compare with: the sample records, the text of each hit as shown,
 * the same lines as file bytes, and whole-file reading and writing.
 */
#include "SearchFixture.h"

#include <QFile>


// Tests name these records by position counted from 1, so inserting or reordering one breaks their
// expected row numbers.
QList<QStringList> SearchRecords()
{
    return {
        {"Иванов", "Москва, ул. Ленина, 1", "123-45-67", "друг"},
        {"иванова", "Тверь", "8 (4822) 12-34-56", ""},
        {"Ёлкин", "Москва", "", "ДРУГ детства"},
        {"Петров ", "Омск", "123-45-67 ", " "},
        {"", "", "", ""},
        {" ", "Казань", " ", "коллега"},
        {"Сидоров-Иванов", "г. Москва", "555", "сосед"},
        {"Петров", "Санкт-Петербург", "+7 812 000", "Друг"},
    };
}

QStringList HitLines(const QList<int> &rows)
{
    QStringList lines;
    for (int r : rows)
        lines.append(QStringLiteral("Обнаружено вхождение: строка №%1").arg(r));
    return lines;
}

QByteArray HitFileBytes(const QList<int> &rows)
{
    QByteArray bytes;
    for (int r : rows) {
        // Spelled out as bytes so that a mistake in the program's own encoder cannot cancel itself
        // out in the comparison.
        bytes += "\xCE\xE1\xED\xE0\xF0\xF3\xE6\xE5\xED\xEE \xE2\xF5\xEE\xE6\xE4\xE5\xED\xE8\xE5: \xF1\xF2\xF0\xEE\xEA\xE0 \xB9";
        bytes += QByteArray::number(r);
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray ReadAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}
