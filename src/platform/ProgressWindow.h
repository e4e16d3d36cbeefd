#pragma once

#include <QString>

// A progress window for one long operation on the user-interface thread:
// a title, a stage text, a number of steps to come and the steps themselves.
// The calls come in this order: SetNameProcess, NextProc, SetProcessValue n,
// maybe another NextProc, n Step calls, Finish.
class ProgressWindow
{
public:
    virtual ~ProgressWindow() = default;
    virtual void SetNameProcess(const QString &title) = 0;
    virtual void NextProc(const QString &stage) = 0;
    virtual void SetProcessValue(int steps) = 0;
    virtual void Step() = 0;
    virtual void Finish() = 0;
};
