#pragma once

#include "platform/ProgressWindow.h"
#include "support/SeamFixture.h"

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
class LoggingProgress : public ProgressWindow
{
public:
    explicit LoggingProgress(QStringList *log) : m_log(log) {}
    void SetNameProcess(const QString &title) override { m_log->append("title " + title); }
    void NextProc(const QString &stage) override { m_log->append("stage " + stage); }
    void SetProcessValue(int steps) override { m_log->append(QStringLiteral("steps %1").arg(steps)); }
    void Step() override;
    void Finish() override { m_log->append("finish"); }

private:
    QStringList *m_log;
};

// Runs work as a user without special rights (tests may run as root, who
// may write anywhere) in a child process; returns work's verdict.
bool AsPlainUser(const std::function<bool()> &work);
