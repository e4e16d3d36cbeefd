#pragma once

#include "platform/ModuleLoader.h"
#include "platform/ProgressWindow.h"

#include <QString>
#include <memory>

class QWidget;

// The program's side of Docbridge.dll: loads the module for one command,
// looks each function up just before it is used and releases the module
// when the object goes. A function the module lacks is skipped.
//
// As a ProgressWindow it drives the module's progress window, owned by the
// application window.
class DocbridgeLibrary : public ProgressWindow
{
public:
    static QString libraryName() { return QStringLiteral("Docbridge.dll"); }

    DocbridgeLibrary();
    bool isLoaded() const { return m_module.isLoaded(); }
    Module &module() { return m_module; }
    const Module &module() const { return m_module; }

    // The progress window.
    void SetNameProcess(const QString &title) override;
    void NextProc(const QString &stage) override;
    void SetProcessValue(int steps) override;
    void Step() override; // looked up once, at SetProcessValue, and then called directly
    void Finish() override;

    // The module as a progress window; nothing when the module is missing.
    static std::unique_ptr<ProgressWindow> openProgress();

    // The window that owns the progress window (the main window).
    static void setApplicationWindow(QWidget *window);
    static QWidget *applicationWindow();

private:
    Module m_module;
    void (*m_step)() = nullptr;
};
