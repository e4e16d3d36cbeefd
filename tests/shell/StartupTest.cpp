// Start-up and shutdown: the screen check, the single instance, the command
// line and the order of the whole run.
#include "look/LazyParts.h"
#include "platform/ModuleLoader.h"
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"
#include "platform/Taskbar.h"
#include "shell/FileCommands.h"
#include "shell/Startup.h"
#include "shell/Translations.h"
#include "shell/uMain.h"
#include "store/BookFile.h"
#include "support/ProgramState.h"
#include "support/SeamFixture.h"

#include <QApplication>
#include <QFile>
#include <QTranslator>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <clocale>
#include <QTemporaryDir>

namespace {

// Expected texts are matched whole, with the caption and a colon put in front, so each \n\r pair
// has to agree too.
const QString smallScreenError = "Внимание! Если это возможно, установите разрешение 1024*768 и перезапустите программу!";
const QString taskbarNotice = "Программа на время своего выполнения скроет панель задач.\n\rПри окончании работы она будет вновы "
                              "показана.\n\rДля ручного скрытия / показа запустите программу BARSWITCH.EXE";
const QString betaWarning = "ВНИМАНИЕ!\n\rВЫ ПОЛЬЗУЕТЕСЬ БЕТА-ВЕРСИЕЙ ЭТОЙ ПРОГРАММЫ.\n\rВ НЕЙ МОГУТ БЫТЬ ОШИБКИ!\n\r"
                            "ИСПОЛЬЗОВАНИЕ ЭТОЙ ПРОГРАММЫ ПОСЛЕ ВЫХОДА ОБНОВЛЕНИЯ НЕЖЕЛАТЕЛЬНО!!!";

// The label every saved file carries, as the program starts (before any
// test or settings file touched it).
const uint8_t LabelAtProgramStart = FileLabel;

class StartupTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The lock lives in a directory of this test's own, so a copy running elsewhere cannot
        // make RunVarnel refuse to start.
        SingleInstance::setLockDirectory(lockDir.path());
        // Taking the log empties it, which keeps earlier taskbar calls out of this test's
        // expectations.
        Taskbar::takeLog();
    }
    void TearDown() override
    {
        SystemInfo::setScreenSizeForTesting({});
        SetCommandLineParameters({});
        SetMessageLoopForTesting({});
        // The lock is released while the lock directory is still this test's own; only then is the
        // directory setting cleared.
        ReleaseInstanceLock();
        SingleInstance::setLockDirectory({});
        ProgramFixture::TearDown();
    }

    // Saves a record file holding one record with this full name.
    QString bookWith(const QString &name, const QString &fio)
    {
        // The record passes through the shared table, which is emptied afterwards, so a record
        // found there later must have come from loading the file.
        SetRecords({{fio, "", "", ""}});
        SaveBookFile(files.filePath(name));
        ClearTableRows();
        return files.filePath(name);
    }

    // Both directories are members, so they outlast TearDown and are deleted with the fixture.
    QTemporaryDir lockDir;
    QTemporaryDir files;
};

TEST_F(StartupTest, ScreenCheckWarnsAndHidesTheTaskbarOnSmallScreens)
{
    // Only a screen short in both dimensions gets the notice and the hidden taskbar: 800x600 does,
    // while 1024x600 and 800x768 miss one limit each and expect nothing. 640x480 gets the error as
    // well, ahead of the notice.
    const struct {
        QSize screen;
        QStringList messages;
        QStringList taskbar;
    } cases[] = {
        {{640, 480}, {"Ошибка: " + smallScreenError, "Информация: " + taskbarNotice}, {"hide"}},
        {{800, 600}, {"Информация: " + taskbarNotice}, {"hide"}},
        {{1024, 768}, {}, {}},
        {{1024, 600}, {}, {}},
        {{800, 768}, {}, {}},
    };
    for (const auto &c : cases) {
        SystemInfo::setScreenSizeForTesting(c.screen);
        CheckScreen();
        EXPECT_EQ(takeMessages(), c.messages) << c.screen.width() << "x" << c.screen.height();
        EXPECT_EQ(Taskbar::takeLog(), c.taskbar) << c.screen.width() << "x" << c.screen.height();
    }
}

TEST_F(StartupTest, CommandLineLoadsEachNameAndTheTableShowsTheLast)
{
    bookWith("a.vdb", "Первый");
    bookWith("b.vdb", "Второй");
    ProcessCommandLine({files.filePath("a"), files.filePath("b")});
    // A single record is expected, so loading b replaces the rows of a instead of adding to them.
    EXPECT_EQ(Records(), (QList<QStringList>{{"Второй", "", "", ""}}));
}

TEST_F(StartupTest, QuotedNameLoadsWithoutQuotesAndEndsTheLine)
{
    bookWith("a.vdb", "Первый");
    bookWith("b.vdb", "Второй");
    // Had the names after the quoted one been handled, b would have loaded last and the table
    // would hold its record instead.
    ProcessCommandLine({"\"" + files.filePath("a") + "\"", files.filePath("b"), "?"});
    EXPECT_EQ(Records(), (QList<QStringList>{{"Первый", "", "", ""}}));
}

TEST_F(StartupTest, QuestionMarkShowsTheHelpAndLoadsNothing)
{
    ProcessCommandLine({"?"});
    const QList<ShownMessage> log = MessageBoxes::takeLog();
    // An assertion that stops the test, because the lines below index log[0].
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].caption, "Varnel");
    EXPECT_EQ(log[0].icon, MsgIcon::None);
    EXPECT_EQ(log[0].text, "Команды для запуска Varnel: \n\r[VARNEL.EXE] [\"Имя файла\"] [?]\n\rИмя файла - имя файла, "
                           "который нужно открыть\n\r? - справка");
    // Two is the row count of a table without records, so this shows that nothing was loaded.
    EXPECT_EQ(Table().rowCount(), 2);
}

TEST_F(StartupTest, UnreadableNameStillLetsTheNextOneLoad)
{
    bookWith("b.vdb", "Второй");
    ProcessCommandLine({files.filePath("missing"), files.filePath("b")});
    EXPECT_EQ(takeMessages().size(), 2); // open and read messages of the missing one
    EXPECT_EQ(Records(), (QList<QStringList>{{"Второй", "", "", ""}}));
}

TEST_F(StartupTest, RunShowsTheWarningOpensTheMainWindowLoadsTheCommandLineAndShutsDown)
{
    // At this size the screen check stays silent, which leaves the beta warning as the only
    // message of the run.
    SystemInfo::setScreenSizeForTesting({1024, 768});
    const QString book = bookWith("a.vdb", "Первый");
    SetCommandLineParameters({book});
    bool windowShown = false;
    QString caption;
    // The callback stands in for the event loop, and RunVarnel goes on to shut down once it
    // returns. The window has to be examined in here, since MainForm is null again after the run.
    SetMessageLoopForTesting([&] {
        windowShown = MainForm && MainForm->isVisible();
        caption = MainForm ? MainForm->windowTitle() : QString();
    });
    EXPECT_EQ(RunVarnel(), 0);
    EXPECT_EQ(takeMessages(), QStringList{"Предупреждение: " + betaWarning});
    EXPECT_TRUE(windowShown);
    EXPECT_EQ(caption, "Varnel [ТЕСТОВАЯ ВЕРСИЯ]");
    // The table's records can still be read after the run, although the window is gone.
    EXPECT_EQ(Records(), (QList<QStringList>{{"Первый", "", "", ""}}));
    EXPECT_EQ(MainForm, nullptr);
    // Shutdown shows the taskbar even when the screen check never hid it, hence a "show" without a
    // "hide".
    EXPECT_EQ(Taskbar::takeLog(), QStringList{"show"});
    EXPECT_FALSE(Module::isLoadedByName("Docbridge.dll"));
}

TEST_F(StartupTest, HiddenWindowsMakeTheirPartsOnlyWhenFirstReachedAndKeepTheirPlace)
{
    SystemInfo::setScreenSizeForTesting({1024, 768});
    struct Window {
        QString name;
        bool builtAtStart;
        QRect before, after;
        bool hasPartsAfter;
    };
    QList<Window> windows;
    bool builtByShowing = false;
    SetMessageLoopForTesting([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *lazy = dynamic_cast<TLazyParts *>(widget);
            if (!lazy || widget->isVisible())
                continue;
            Window window{widget->objectName(), lazy->PartsBuilt(), widget->geometry(), {}, false};
            if (window.name == QLatin1String("ExitForm")) {
                // Showing is the other way in.
                widget->show();
                builtByShowing = !window.builtAtStart && lazy->PartsBuilt();
                widget->hide();
                continue;
            }
            lazy->EnsureBuilt();
            window.after = widget->geometry();
            window.hasPartsAfter = !widget->findChildren<QWidget *>().isEmpty();
            windows.append(window);
        }
    });
    EXPECT_EQ(RunVarnel(), 0);
    takeMessages();
    // Every other dialog of the program is among them.
    EXPECT_GE(windows.size(), 18);
    EXPECT_TRUE(builtByShowing);
    for (const Window &w : windows) {
        EXPECT_FALSE(w.builtAtStart) << w.name.toStdString();
        // Sized and placed as designed before its parts exist.
        EXPECT_EQ(w.after, w.before) << w.name.toStdString();
        EXPECT_TRUE(w.hasPartsAfter) << w.name.toStdString();
    }
}

TEST_F(StartupTest, AMissingFileOnTheCommandLineIsReportedAfterTheWarning)
{
    SystemInfo::setScreenSizeForTesting({1024, 768});
    const QString missing = files.filePath("missing");
    SetCommandLineParameters({missing});
    bool loopRan = false;
    SetMessageLoopForTesting([&] { loopRan = true; });
    EXPECT_EQ(RunVarnel(), 0);
    // One missing name produces two messages, for opening and for reading, and both quote the path
    // with .vdb added to what was passed. The run still reaches the message loop and returns 0.
    EXPECT_EQ(takeMessages(),
              (QStringList{"Предупреждение: " + betaWarning,
                           "Ошибка открытия файла: Не удалось открыть файл " + missing
                               + ".vdb\n\rФайл возможно используется другим процессом, отсутствует, либо поврежден",
                           "Ошибка чтения данных из файла: Не удалось прочитать данные из файла " + missing
                               + ".vdb\n\rВозможно, фалй поврежден"}));
    EXPECT_TRUE(loopRan);
}

TEST_F(StartupTest, FilesSavedInARunCarryTheDefaultLabel)
{
    // Nothing but the program itself sets the label here.
    FileLabel = LabelAtProgramStart;
    SystemInfo::setScreenSizeForTesting({1024, 768});
    const QString book = files.filePath("saved");
    // Saving happens inside the loop callback, while the program is up. The name handed to the
    // dialog has no extension; the file is looked up below with .vdb, which the save must have
    // added.
    SetMessageLoopForTesting([&] {
        FileDialogs::setNextFileName(book);
        SaveFile();
    });
    EXPECT_EQ(RunVarnel(), 0);
    takeMessages();
    QFile file(book + ".vdb");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The label is the first byte of the file. Without the cast to uchar, 254 would compare as -2
    // where char is signed.
    EXPECT_EQ(uchar(file.read(1).at(0)), 254);
}

TEST(Translations, QtsOwnDialogsSpeakRussian)
{
    QTranslator *translator = LoadQtTranslations();
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Перейти к:"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    // What the system's translations lack, the program gives.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"), QStringLiteral("Папка"));
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

// The test program sets the locale as the program does, before its
// application object, and runs under LC_ALL=C.UTF-8.
TEST(Translations, QtsFileDialogWritesSizesAndDatesInRussianWhateverTheEnvironment)
{
    EXPECT_EQ(QLocale().language(), QLocale::Russian);
    EXPECT_EQ(QLocale::system().language(), QLocale::Russian);
    // The C library keeps the environment's locale.
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty())
        EXPECT_EQ(QByteArray(setlocale(LC_ALL, nullptr)), all);

    QTemporaryDir folder;
    QFile book(folder.filePath("book.vdb"));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    ASSERT_TRUE(book.resize(2020008));
    book.close();
    QFileDialog dialog(nullptr, QString(), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    auto *model = dialog.findChild<QFileSystemModel *>();
    ASSERT_NE(model, nullptr);
    QModelIndex file;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        file = model->index(book.fileName());
        return file.isValid() && !model->data(file.siblingAtColumn(1)).toString().isEmpty();
    }));
    const QString size = model->data(file.siblingAtColumn(1)).toString();
    const QString date = model->data(file.siblingAtColumn(3)).toString();
    EXPECT_TRUE(size.startsWith(QStringLiteral("1,93"))) << size;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$")).match(date).hasMatch()) << date;
}

TEST_F(StartupTest, SecondCopyShowsItsErrorFirstAndOpensNoWindow)
{
    // A small screen makes the check hide the taskbar, so the refused start has something to
    // restore.
    SystemInfo::setScreenSizeForTesting({800, 600});
    // Holds the lock in this test's directory until the test body ends, so both starts below find
    // it taken.
    SingleInstance firstCopy;
    ASSERT_FALSE(firstCopy.isAlreadyRunning());
    bool loopRan = false;
    SetMessageLoopForTesting([&] { loopRan = true; });
    // Started twice while the first copy runs: each start is refused alike.
    for (int start = 0; start < 2; ++start) {
        EXPECT_EQ(RunVarnel(), 0);
        // The screen check comes before the instance check, so its notice is first; the beta
        // warning is absent because the refusal comes earlier.
        EXPECT_EQ(takeMessages(),
                  (QStringList{"Информация: " + taskbarNotice, "Ошибка: Varnel уже запущена!\n\rВторая копия запущена не будет!"}));
        EXPECT_FALSE(loopRan);
        EXPECT_EQ(MainForm, nullptr);
        // The taskbar hidden by the screen check comes back.
        EXPECT_EQ(Taskbar::takeLog(), (QStringList{"hide", "show"}));
        // Drops what the refused start kept, so the second pass begins like the first. The lock of
        // firstCopy is unaffected, as the same refusal is expected again.
        ReleaseInstanceLock();
    }
}

TEST_F(StartupTest, ShutdownReleasesModulesThatImportsLeftLoaded)
{
    ImportLibraryHandle = Module("Docbridge.dll").keepLoaded();
    // The returned handle is discarded, so ImportLibraryHandle does not account for this load, yet
    // Shutdown must leave the module unloaded all the same.
    Module("Docbridge.dll").keepLoaded(); // a second import in the same run
    ASSERT_TRUE(Module::isLoadedByName("Docbridge.dll"));
    Shutdown();
    EXPECT_EQ(ImportLibraryHandle, nullptr);
    EXPECT_FALSE(Module::isLoadedByName("Docbridge.dll"));
    EXPECT_EQ(Taskbar::takeLog(), QStringList{"show"});
}

} // namespace
