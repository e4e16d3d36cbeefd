#include "shell/Startup.h"

#include "clipboard/uMemory.h"
#include "look/Office2003Menus.h"
#include "look/XPHintWindow.h"
#include "platform/MessageBoxes.h"
#include "platform/ModuleLoader.h"
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"
#include "platform/Taskbar.h"
#include "shell/FileCommands.h"
#include "shell/Forms.h"
#include "shell/uMain.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "store/RecoveryFile.h"

#include <QApplication>
#include <QFileInfo>
#include <memory>

void *ImportLibraryHandle = nullptr;

namespace {

QStringList &parameterStore()
{
    static QStringList parameters;
    return parameters;
}

std::unique_ptr<SingleInstance> &instanceLock()
{
    static std::unique_ptr<SingleInstance> lock;
    return lock;
}

// A name in double quotes: that file is loaded and the command line ends.
bool IsQuotedName(const QString &parameter)
{
    return parameter.size() >= 2 && parameter.startsWith(QLatin1Char('"')) && parameter.endsWith(QLatin1Char('"'));
}

std::function<void()> &messageLoop()
{
    static std::function<void()> loop;
    return loop;
}

} // namespace

QStringList CommandLineParameters() { return parameterStore(); }
void SetCommandLineParameters(const QStringList &parameters) { parameterStore() = parameters; }

void CheckScreen()
{
    const QSize screen = SystemInfo::screenSize();
    const int w = screen.width();
    const int h = screen.height();
    // The two tests overlap: 640x480 gets both messages, 800x600 only the second, and 1024x768
    // neither.
    if (w < 800 && h < 600)
        MessageBoxes::errorDialog(QStringLiteral("Внимание! Если это возможно, установите разрешение 1024*768 и перезапустите программу!"));
    if (w <= 800 && h <= 600) {
        MessageBoxes::informationDialog(QStringLiteral("Программа на время своего выполнения скроет панель задач.\n\r"
                                                       "При окончании работы она будет вновы показана.\n\r"
                                                       "Для ручного скрытия / показа запустите программу BARSWITCH.EXE"));
        Taskbar::hide();
    }
}

void ModuleSetUp()
{
    CreateMenuPainter();
    BufferAllocate();
    CheckScreen();
    FillColumnTitles();
}

bool IsAlreadyRunning()
{
    auto &lock = instanceLock();
    // The lock object is made once and kept, so repeated calls ask the same one until
    // ReleaseInstanceLock drops it.
    if (!lock)
        lock = std::make_unique<SingleInstance>();
    return lock->isAlreadyRunning();
}

void ReleaseInstanceLock() { instanceLock().reset(); }

std::optional<QString> ConsoleAnswer(const QStringList &parameters)
{
    for (const QString &parameter : parameters) {
        if (IsQuotedName(parameter))
            break;
        if (parameter == QLatin1String("--version"))
            return QStringLiteral("Varnel " VARNEL_VERSION "\n");
        if (parameter == QLatin1String("--help"))
            return QStringLiteral(
                "Использование: varnel [ФАЙЛ.vdb]... ['\"ИМЯ ФАЙЛА\"'] [?]\n"
                "Varnel: адресная книга, таблица записей в файле .vdb.\n"
                "\n"
                "  ФАЙЛ.vdb        открыть этот файл записей\n"
                "  \"ИМЯ ФАЙЛА\"     имя в двойных кавычках (в оболочке - внутри одинарных)\n"
                "                  открывает этот файл; параметры после него не читаются\n"
                "  ?               показать окно со справкой о командной строке\n"
                "  --help          показать эту справку и выйти\n"
                "  --version       показать версию программы и выйти\n"
                "\n"
                "Настройки: $XDG_CONFIG_HOME/Varnel (по умолчанию ~/.config/Varnel).\n"
                "Резервные копии: $XDG_STATE_HOME/Varnel (по умолчанию ~/.local/state/Varnel).\n"
                "Подробнее: man varnel.\n");
    }
    return std::nullopt;
}

void ProcessCommandLine() { ProcessCommandLine(CommandLineParameters()); }

void ProcessCommandLine(const QStringList &parameters)
{
    for (const QString &parameter : parameters) {
        if (IsQuotedName(parameter)) {
            LoadBookFile(parameter.mid(1, parameter.size() - 2));
            return;
        }
        if (parameter == QLatin1String("?")) {
            MessageBoxes::plainMessage(QStringLiteral("Команды для запуска Varnel: \n\r[VARNEL.EXE] [\"Имя файла\"] [?]\n\r"
                                                      "Имя файла - имя файла, который нужно открыть\n\r? - справка"));
            continue;
        }
        LoadBookFile(parameter);
    }
}

RecoveryOwner CurrentRecoveryOwner()
{
    if (CurrentFileName.isEmpty())
        return {QString(), FileIsOpen};
    return {QFileInfo(CurrentFileName).absoluteFilePath(), FileIsOpen};
}

QString RecoveryQuestion(const RecoveryCopy &copy)
{
    const QString time = copy.written.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    const QString what = copy.owner.fileName.isEmpty()
                             ? QStringLiteral("Остались несохранённые изменения таблицы без имени")
                             : QStringLiteral("Остались несохранённые изменения файла ")
                                   + EnsureExtension(copy.owner.fileName, QStringLiteral(".vdb"));
    return QStringLiteral("Varnel была закрыта аварийно.\n\r") + what + QStringLiteral(" (копия от ") + time
           + QStringLiteral(").\n\rВосстановить несохранённые изменения?");
}

void OfferRecovery()
{
    const std::optional<RecoveryCopy> copy = ReadRecoveryCopy();
    if (!copy || !IsNewerThanItsFile(*copy))
        return;
    const QString caption = QStringLiteral("Восстановление таблицы");
    if (!MessageBoxes::ask(RecoveryQuestion(*copy), caption)) {
        RemoveRecoveryCopy();
        return;
    }
    if (!RestoreRecoveryCopy()) {
        MessageBoxes::show(QStringLiteral("Не удалось прочитать копию таблицы ") + RecoveryBlockPath(), caption, MsgIcon::Error);
        return;
    }
    // The table is an unsaved change of its file; the copy stays until it is
    // saved or the program ends cleanly.
    CurrentFileName = copy->owner.fileName;
    FileIsOpen = copy->owner.fileIsOpen;
}

void SetMessageLoopForTesting(std::function<void()> loop) { messageLoop() = std::move(loop); }

void Shutdown()
{
    Taskbar::show();
    if (ImportLibraryHandle) {
        Module::releaseHandle(ImportLibraryHandle);
        // Cleared so that another Shutdown doesn't release the same handle twice.
        ImportLibraryHandle = nullptr;
    }
    FreeLibraryByName(QStringLiteral("Docbridge.dll"));
    FreeLibraryByName(QStringLiteral("Fieldcheck.dll"));
    BufferRelease();
    FreeMenuPainter();
}

int RunVarnel()
{
    ModuleSetUp();
    if (IsAlreadyRunning()) {
        MessageBoxes::errorDialog(QStringLiteral("Varnel уже запущена!\n\rВторая копия запущена не будет!"));
        Shutdown();
        return 0;
    }
    InstallHintWindow(IsXPSystem());
    MessageBoxes::warningDialog(QStringLiteral("ВНИМАНИЕ!\n\rВЫ ПОЛЬЗУЕТЕСЬ БЕТА-ВЕРСИЕЙ ЭТОЙ ПРОГРАММЫ.\n\r"
                                               "В НЕЙ МОГУТ БЫТЬ ОШИБКИ!\n\r"
                                               "ИСПОЛЬЗОВАНИЕ ЭТОЙ ПРОГРАММЫ ПОСЛЕ ВЫХОДА ОБНОВЛЕНИЯ НЕЖЕЛАТЕЛЬНО!!!"));
    QApplication::setApplicationName(MessageBoxes::applicationTitle());

    CreateForms();
    MainForm->show();
    // Only the copy of the program that holds the recovery copy offers and
    // keeps it; the instance lock above normally makes that this one.
    RecoveryWatch recovery(Table(), &CurrentRecoveryOwner);
    if (recovery.claim()) {
        OfferRecovery();
        recovery.start();
    }
    if (messageLoop())
        messageLoop()();
    else
        QApplication::exec();

    // A clean end: nothing is left to recover.
    recovery.finish();
    Shutdown();
    DestroyForms();
    return 0;
}
