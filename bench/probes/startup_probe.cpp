// The varnel program as its main runs it, with the start-up dialogs answered
// through the seams and a message loop that ends once the main window is
// shown and idle. The start-up benchmark times this process from its start
// to its end. Argument 1: the folder for the instance lock.
#include "platform/Fonts.h"
#include "platform/MessageBoxes.h"
#include "platform/ModuleLoader.h"
#include "platform/SingleInstance.h"
#include "shell/FileCommands.h"
#include "shell/Startup.h"
#include "shell/Translations.h"
#include "shell/uMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    Fonts::registerProgramFonts();
    LoadQtTranslations();
    if (argc > 1)
        SingleInstance::setLockDirectory(QString::fromLocal8Bit(argv[1]));
    Module::setDirectory(QStringLiteral(VARNEL_MODULE_DIR));
    MessageBoxes::setTestMode(true);
    bool shown = false;
    SetMessageLoopForTesting([&] {
        QCoreApplication::processEvents();
        shown = MainForm && MainForm->isVisible();
        ExitAllowed = true;
    });
    RunVarnel();
    return shown ? 0 : 1;
}
