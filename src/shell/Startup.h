#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct RecoveryCopy;
struct RecoveryOwner;

// The program from its first step to its last: module set-up, the screen
// check, the single-instance lock, the hint window, the test-version warning,
// the windows, the message loop and the shutdown.

// The parameters the program was started with (without the program's name).
QStringList CommandLineParameters();
void SetCommandLineParameters(const QStringList &parameters);

// Module set-up: menu painter, record clipboard store, screen check (may
// hide the taskbar), titles.
void ModuleSetUp();
// The screen check alone, on SystemInfo::screenSize().
void CheckScreen();

// Takes the instance lock; true when another copy already holds it.
bool IsAlreadyRunning();
// Drops this run's lock (tests, and the end of a run in-process).
void ReleaseInstanceLock();

// What --help or --version among the parameters prints on standard output
// before any window exists (the program then ends); nothing for any other
// command line. A name in double quotes ends the command line here too.
std::optional<QString> ConsoleAnswer(const QStringList &parameters);

// Loads the files named on the command line; "?" shows the help text.
void ProcessCommandLine();
void ProcessCommandLine(const QStringList &parameters);

// What the recovery copy of this run belongs to: the current file (its full
// name) and whether it is open; no name for an unnamed table.
RecoveryOwner CurrentRecoveryOwner();
// "Varnel была закрыта аварийно. ... Восстановить несохранённые изменения?"
QString RecoveryQuestion(const RecoveryCopy &copy);
// The recovery copy an earlier run left behind, when it is sound and newer
// than its file: asked after the command line and the auto-open file have
// loaded. Yes puts its table in place of theirs as an unsaved change of its
// own file (which becomes the current file); No removes the copy. The
// caller must hold the copy (RecoveryWatch::claim).
void OfferRecovery();

// The handle of Docbridge.dll that the import commands leave loaded.
extern void *ImportLibraryHandle;

// Runs everything in order and returns the exit code (always 0). The
// application object must exist already.
int RunVarnel();

// Tests replace the message loop (by default QApplication::exec()).
void SetMessageLoopForTesting(std::function<void()> loop);

// Shutdown: taskbar shown again, modules released by name, module set-up
// undone (the record clipboard store, then the menu painter).
void Shutdown();
