#pragma once

#include "platform/ProgressWindow.h"

#include <QString>
#include <QStringList>
#include <functional>

// A progress window that writes each call into a log: "title …",
// "stage …", "steps n", "step n" (a run of steps counted in one line) and
// "finish".
class LoggingProgress : public ProgressWindow
{
public:
    explicit LoggingProgress(QStringList *log)
        : m_log(log)
    {
    }
    void SetNameProcess(const QString &title) override { m_log->append("title " + title); }
    void NextProc(const QString &stage) override { m_log->append("stage " + stage); }
    void SetProcessValue(int steps) override { m_log->append(QStringLiteral("steps %1").arg(steps)); }
    void Step() override;
    void Finish() override { m_log->append("finish"); }

private:
    QStringList *m_log;
};

// Runs work as a user without special rights, in a child process when the
// tests run as root (who may read and write anywhere); returns work's
// verdict. Failures inside work cannot reach the test: work reports them
// in its result. The program's modules are there for the work wherever the
// build is; other files and folders the work needs must be open to others.
bool AsPlainUser(const std::function<bool()> &work);
