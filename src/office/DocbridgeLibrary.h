#pragma once

#include "platform/ModuleLoader.h"

#include <QString>

class QWidget;

// The program's side of Docbridge.dll: loads the module for one command,
// looks each function up just before it is used and releases the module
// when the object goes. A function the module lacks is skipped.
class DocbridgeLibrary
{
public:
    static QString libraryName() { return QStringLiteral("Docbridge.dll"); }

    DocbridgeLibrary();
    bool isLoaded() const { return m_module.isLoaded(); }
    Module &module() { return m_module; }

    // The progress window.
    void SetNameProcess(const QString &title, QWidget *owner);
    void NextProc(const QString &stage);
    void SetProcessValue(int steps);
    void Step(); // looked up once, at SetProcessValue, and then called directly
    void Finish();

    // The window that owns the progress window (the main window).
    static void setApplicationWindow(QWidget *window);
    static QWidget *applicationWindow();

private:
    Module m_module;
    void (*m_step)() = nullptr;
};
