// The settings file and the settings dialog: reading at start-up in every
// shape the file can be in, what it sets in the program, the bytes OK
// writes, failures, and the dialog's controls.
#include "platform/Cp1251.h"
#include "platform/ModuleLoader.h"
#include "platform/StringGridView.h"
#include "print/PrintDocument.h"
#include "settings/SettingsFile.h"
#include "settings/uSettings.h"
#include "shell/FileCommands.h"
#include "shell/Forms.h"
#include "shell/Startup.h"
#include "shell/uMain.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "support/ProgramState.h"
#include "support/SeamFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>

#include "look/XPLabel.h"

namespace {

const QString MissingWarning = "Предупреждение: Файл настроек программы \"Varnel.set\" не найден!\n\r"
                               "Файл будет создан заново со стандартными настройками.";
const QString DamagedWarning = "Предупреждение: Файл настроек программы \"Varnel.set\" поврежден!\n\rФайл будет записан заново.";

// The path is part of the text because this message is about a name that exists but cannot be
// read, and the user has to find it.
QString UnreadableWarning(const QString &path)
{
    return "Предупреждение: Файл настроек программы \"Varnel.set\" не удалось прочитать!\n\r" + path
           + "\n\rПрограмма будет работать со стандартными настройками.";
}

// A settings record as its bytes.
QByteArray Record(bool autoLoad, const QString &name, bool autoSave, qint32 minutes, uchar label)
{
    // The record is 268 bytes long: the auto-open switch at 0, the length of the name at 1, the
    // name from 2 to 256, the autosave switch at 257, the minutes at 260 to 263 and the label at
    // 264. Bytes 258, 259 and 265 to 267 belong to no field and stay zero, as does the unused end
    // of the name, so whole files can be compared.
    QByteArray bytes(268, '\0');
    bytes[0] = autoLoad ? 1 : 0;
    const QByteArray encoded = Cp1251::encode(name);
    // The length has one byte and the name field 255, so an encoded name may have 255 bytes at
    // most; a longer one would run into the autosave switch.
    bytes[1] = char(encoded.size());
    bytes.replace(2, encoded.size(), encoded);
    bytes[257] = autoSave ? 1 : 0;
    // Four bytes, lowest first, on any machine: 15 minutes are stored as 15, 0, 0, 0.
    qToLittleEndian<qint32>(minutes, bytes.data() + 260);
    bytes[264] = char(label);
    return bytes;
}

// Runs the dialog against a settings file in a temporary folder. A test writes the file, calls
// Create, which reads it, and then compares the controls, the recorded calls, the messages and the
// bytes on disk.
class SettingsTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_TRUE(config.isValid());
        ASSERT_TRUE(files.isValid());
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        // The settings path is derived from this variable, so it has to point to the temporary
        // folder before a form is made; otherwise the tests would read and overwrite the user's
        // own settings.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        ResetProgramPrinter();
        // A whole record with everything off, so tests that are not about a missing or damaged
        // file start without a warning.
        WriteSetFile(Record(false, "", false, 0, 254));
    }
    void TearDown() override
    {
        // The form's callbacks append to lists declared after it, which would be destroyed before
        // it. Resetting it here makes it go while those lists still exist.
        form.reset();
        qputenv("XDG_CONFIG_HOME", savedConfig);
        ResetProgramPrinter();
        ProgramFixture::TearDown();
    }

    QString SetFile() const { return config.filePath("Varnel/Varnel.set"); }
    void WriteSetFile(const QByteArray &bytes)
    {
        QDir().mkpath(config.filePath("Varnel"));
        QFile file(SetFile());
        // ASSERT_TRUE needs a function returning void and leaves just this helper, not the test
        // that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray SetFileBytes() const
    {
        QFile file(SetFile());
        // The marker keeps a file that is missing or cannot be opened apart from one that is there
        // but empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    // The dialog made as start-up makes it; what it asked of the program is
    // recorded.
    void Create()
    {
        // The constructor reads the settings file and makes the calls at once, so the file has to
        // be in its final shape before Create, and messages and lists can be checked right after
        // it.
        form = std::make_unique<TSettingsForm>(TSettingsActions{
            [this](const QString &name) { opened.append(name); },
            [this](int minutes) { autosave.append(minutes); },
            [this](const QFont &font) { fonts.append(font); }});
    }

    QTemporaryDir config, files;
    QByteArray savedConfig;
    std::unique_ptr<TSettingsForm> form;
    QStringList opened;
    QList<int> autosave;
    QList<QFont> fonts;
};

TEST_F(SettingsTest, EveryShapeOfTheFileAtStartUp)
{
    const QByteArray fifteen = Record(false, "", true, 15, 7);
    // Each case shapes the file and lists the messages, the bytes left behind, the autosave calls
    // and the label. A file that is too short gives the defaults and is written anew. In the
    // 300-byte case the first 268 bytes are a whole record: its values are used, but the warning
    // still comes and the file is cut back to that record.
    const struct {
        const char *what;
        std::function<void()> make;
        QStringList messages;
        QByteArray fileAfter; // "(folder)" for a folder left alone
        QList<int> autosave;
        uchar label;
    } cases[] = {
        {"missing", [] {}, {MissingWarning}, Record(false, "", false, 0, 254), {}, 254},
        {"0 bytes", [this] { WriteSetFile(QByteArray()); }, {DamagedWarning},
         Record(false, "", false, 0, 254), {}, 254},
        {"100 bytes", [&] { WriteSetFile(fifteen.left(100)); }, {DamagedWarning},
         Record(false, "", false, 0, 254), {}, 254},
        {"300 bytes: the first record", [&] { WriteSetFile(fifteen + QByteArray(32, 'x')); },
         {DamagedWarning}, fifteen, {15}, 7},
        {"a folder", [this] { QDir().mkpath(SetFile()); },
         {UnreadableWarning(SetFile())},
         "(folder)", {}, 254},
        {"a whole record", [&] { WriteSetFile(fifteen); }, {}, fifteen, {15}, 7},
    };
    for (const auto &c : cases) {
        // This also removes the file SetUp wrote, so the "missing" case, whose function does
        // nothing, really starts without one.
        QDir(config.path()).removeRecursively();
        QDir().mkpath(config.path());
        // No case expects 1, so the label found afterwards was set by Create, even where it is the
        // default 254.
        FileLabel = 1;
        autosave.clear();
        c.make();
        Create();
        EXPECT_EQ(takeMessages(), c.messages) << c.what;
        if (c.fileAfter == "(folder)")
            EXPECT_TRUE(QFileInfo(SetFile()).isDir()) << c.what;
        else
            EXPECT_EQ(SetFileBytes(), c.fileAfter) << c.what;
        EXPECT_EQ(autosave, c.autosave) << c.what;
        EXPECT_EQ(FileLabel, c.label) << c.what;
        // The auto-open switch is off in all of these records, so nothing may be opened.
        EXPECT_TRUE(opened.isEmpty()) << c.what;

        // The next start reads the file it left without a word, except
        // where it could not touch it.
        form.reset();
        Create();
        EXPECT_EQ(takeMessages().size(), c.fileAfter == "(folder)" ? 1 : 0) << c.what;
        form.reset();
    }
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverWrittenOver)
{
    // A name that opens but whose reading fails: defaults, one warning, and
    // the name is left as it was.
    QFile::remove(SetFile());
    // Opening this name succeeds on Linux, but reading from its start fails because nothing is
    // mapped at address 0. That separates a failed read from a failed open. The file from SetUp
    // was removed first because link does not replace an existing name.
    ASSERT_TRUE(QFile::link("/proc/self/mem", SetFile()));
    Create();
    EXPECT_EQ(takeMessages(), QStringList{UnreadableWarning(SetFile())});
    // Rewriting the settings by putting a new file in place of the old one would have removed the
    // link, so its target shows that no such write happened.
    EXPECT_EQ(QFileInfo(SetFile()).symLinkTarget(), "/proc/self/mem");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(autosave.isEmpty());
    EXPECT_EQ(FileLabel, 254);
}

TEST_F(SettingsTest, ValuesTheFileSetsInTheDialogAndTheProgram)
{
    // An autosave switch that is on leads to a call even when the minutes are clamped to 0: -5
    // records {0}, and 1000 records {60}. With the switch off the list stays empty, whatever
    // minutes the file holds.
    const struct {
        QByteArray record;
        QStringList opened;
        QString shownName;
        QList<int> autosave;
        int timeCh;
        QString caption;
    } cases[] = {
        {Record(true, "книга", false, 0, 254), {"книга"}, "книга", {}, 0, "Автоматическое сохранение (каждые 0 минут):"},
        // Switched on without a name: nothing to open.
        {Record(true, "", false, 0, 254), {}, "", {}, 0, "Автоматическое сохранение (каждые 0 минут):"},
        // Switches off: the values are not shown.
        {Record(false, "книга", false, 30, 254), {}, "", {}, 0, "Автоматическое сохранение (каждые 0 минут):"},
        {Record(false, "", true, 15, 254), {}, "", {15}, 15, "Автоматическое сохранение (каждые 15 минут):"},
        // Minutes outside 0 .. 60 are clamped, so the timer and the dialog agree.
        {Record(false, "", true, -5, 254), {}, "", {0}, 0, "Автоматическое сохранение (каждые 0 минут):"},
        {Record(false, "", true, 1000, 254), {}, "", {60}, 60, "Автоматическое сохранение (каждые 60 минут):"},
    };
    for (const auto &c : cases) {
        opened.clear();
        autosave.clear();
        WriteSetFile(c.record);
        Create();
        EXPECT_EQ(opened, c.opened);
        // Byte 0 of the record is the auto-open switch. The box follows it even when there is no
        // name to open.
        EXPECT_EQ(form->AutoLoading->isChecked(), bool(c.record[0]));
        EXPECT_EQ(form->AutoLoadName(), c.shownName);
        EXPECT_EQ(form->EndFileName->Caption(), c.shownName);
        EXPECT_EQ(autosave, c.autosave);
        EXPECT_EQ(form->TimeCh->value(), c.timeCh);
        EXPECT_EQ(form->Autosave->text(), c.caption);
        form.reset();
    }
}

TEST_F(SettingsTest, OkWritesTheRecordFromTheControlsByteForByte)
{
    // The file starts with label 7 and another name, so the 254 and the new name found later must
    // come from the write.
    WriteSetFile(Record(false, "старое", false, 0, 7));
    Create();
    EXPECT_EQ(FileLabel, 7);
    form->AutoLoading->setChecked(true);
    form->SetAutoLoadName("/home/пользователь/Адреса");
    form->Autosave->setChecked(true);
    form->TimeCh->setValue(15);
    EXPECT_EQ(form->Autosave->text(), "Автоматическое сохранение (каждые 15 минут):");
    form->show();
    QTest::mouseClick(form->ExitBut, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());

    const QByteArray bytes = SetFileBytes();
    // An ASSERT, because the fixed offsets used below would be out of range in a shorter file.
    ASSERT_EQ(bytes.size(), 268);
    const QByteArray name = Cp1251::encode(u"/home/пользователь/Адреса");
    EXPECT_EQ(bytes[0], 1);
    // Windows-1251 takes one byte a character, so this name has 25. The cast keeps lengths above
    // 127 from reading as negative where char is signed.
    EXPECT_EQ(uchar(bytes[1]), name.size());
    EXPECT_EQ(bytes.mid(2, name.size()), name);
    // The rest of the name field, 257 - 2 - 25 = 230 bytes, must be zero, so nothing of an earlier
    // name or of memory gets into the file.
    EXPECT_EQ(bytes.mid(2 + name.size(), 257 - 2 - name.size()), QByteArray(257 - 2 - name.size(), '\0'));
    EXPECT_EQ(bytes[257], 1);
    EXPECT_EQ(bytes.mid(258, 2), QByteArray(2, '\0'));
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 260), 15);
    // Always the label the dialog shows, "$FE", whatever the file held.
    EXPECT_EQ(uchar(bytes[264]), 254);
    EXPECT_EQ(bytes.mid(265, 3), QByteArray(3, '\0'));
    // The running program is not changed.
    EXPECT_EQ(FileLabel, 7);
    // OK writes the file and nothing more; the new values reach the program when a form is next
    // created from it.
    EXPECT_TRUE(autosave.isEmpty());

    // The menu item writes the same way; a name the dialog never showed is
    // written empty.
    WriteSetFile(Record(false, "книга", false, 0, 254));
    form.reset();
    Create();
    form->show();
    form->mnuApply->trigger();
    EXPECT_EQ(SetFileBytes(), Record(false, "", false, 0, 254));
}

TEST_F(SettingsTest, LeavingWithoutOkWritesNothing)
{
    const QByteArray record = Record(false, "", false, 0, 254);
    WriteSetFile(record);
    Create();
    // Three ways out that do not go through OK. One form is shown again for each, and the edits
    // made before leaving would change both switches and the minutes if they were written.
    const struct {
        const char *way;
        std::function<void(TSettingsForm *)> leave;
    } ways[] = {
        {"Выход", [](TSettingsForm *f) { f->mnuExit->trigger(); }},
        {"Esc", [](TSettingsForm *f) { QTest::keyClick(f, Qt::Key_Escape); }},
        {"close box", [](TSettingsForm *f) { f->close(); }},
    };
    for (const auto &w : ways) {
        form->show();
        form->AutoLoading->setChecked(true);
        form->Autosave->setChecked(true);
        form->TimeCh->setValue(42);
        w.leave(form.get());
        EXPECT_FALSE(form->isVisible()) << w.way;
        EXPECT_EQ(SetFileBytes(), record) << w.way;
    }
    // The edits stay in the dialog for the next opening.
    EXPECT_EQ(form->TimeCh->value(), 42);
}

TEST_F(SettingsTest, AFailedWriteKeepsTheDialogOpenAndTheOldFile)
{
    Create();
    form->show();
    form->TimeCh->setValue(9);

    // The file's name is taken by a folder.
    QFile::remove(SetFile());
    ASSERT_TRUE(QDir().mkpath(SetFile()));
    // The failure is reported twice: by the return value, which callers can act on, and by a
    // message giving the path and the reason.
    EXPECT_FALSE(form->SaveSettings());
    EXPECT_EQ(takeMessages(), QStringList{"Varnel: Не удалось записать файл " + SetFile()
                                          + "\n\rПод этим именем на диске уже есть папка."});
    EXPECT_TRUE(form->isVisible());
    ASSERT_TRUE(QDir(SetFile()).removeRecursively());

    // A configuration folder where nothing can be made.
    qputenv("XDG_CONFIG_HOME", "/proc/varnel-test");
    QTest::mouseClick(form->ExitBut, Qt::LeftButton);
    const QStringList shown = takeMessages();
    ASSERT_EQ(shown.size(), 1);
    // Only the start is compared; the reason that follows the path is left open.
    EXPECT_TRUE(shown[0].startsWith("Varnel: Не удалось записать файл /proc/varnel-test/Varnel/Varnel.set")) << shown[0];
    EXPECT_TRUE(form->isVisible());
}

TEST_F(SettingsTest, AutoOpenNameIsChosenThroughTheFileDialogAndRefusedWhenTheFileCannotHoldIt)
{
    Create();
    form->show();
    FileDialogs::setNextFileName("/home/книги/адреса.vdb");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    const QList<ShownFileDialog> dialogs = FileDialogs::takeLog();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, "Открыть файл для автозагрузки");
    EXPECT_EQ(dialogs[0].filter, "Файл Varnel (*.vdb)|*.vdb|Все файлы (*.*)|*.*");
    EXPECT_EQ(form->AutoLoadName(), "/home/книги/адреса.vdb");

    // The first name has characters Windows-1251 cannot hold. The second has 1 + 255 = 256
    // characters, one more than the length byte can count. Both are refused when chosen, and the
    // previous name stays, so OK cannot meet a name that does not fit.
    const QString names[] = {"/home/日本語.vdb", "/" + QString(255, QLatin1Char('a'))};
    for (const QString &name : names) {
        FileDialogs::setNextFileName(name);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        const QList<ShownMessage> shown = MessageBoxes::takeLog();
        ASSERT_EQ(shown.size(), 1) << name;
        EXPECT_EQ(shown[0].icon, MsgIcon::Warning);
        EXPECT_TRUE(shown[0].text.contains(name));
        EXPECT_EQ(form->AutoLoadName(), "/home/книги/адреса.vdb");
    }
    // 255 characters fit.
    const QString longest = "/" + QString(254, QLatin1Char('b'));
    FileDialogs::setNextFileName(longest);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(form->AutoLoadName(), longest);
    // Empties the log, which would otherwise carry these dialogs into whatever reads it next.
    FileDialogs::takeLog();
}

TEST_F(SettingsTest, PrinterSetUpAndPrintFont)
{
    Create();
    form->show();
    // One dialog is accepted and one cancelled; both are logged, which shows that the button and
    // the menu item open the same page set-up.
    PrintDialogs::setNextAnswer(PrintDialogAnswer{true});
    QTest::mouseClick(form->PrinterSet, Qt::LeftButton);
    PrintDialogs::setNextCancel();
    form->mnuPrinter->trigger();
    const QList<ShownPrintDialog> shown = PrintDialogs::takeLog();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].kind, ShownPrintDialog::PageSetup);
    EXPECT_EQ(shown[1].kind, ShownPrintDialog::PageSetup);

    QFont chosen("Liberation Serif");
    chosen.setPointSize(16);
    FontDialogs::setNextFont(chosen);
    QTest::mouseClick(form->PrinterFont, Qt::LeftButton);
    FontDialogs::setNextCancel();
    QTest::mouseClick(form->PrinterFont, Qt::LeftButton);
    const QList<ShownFontDialog> fontDialogs = FontDialogs::takeLog();
    ASSERT_EQ(fontDialogs.size(), 2);
    EXPECT_EQ(fontDialogs[0].initial.family(), "Tahoma");
    EXPECT_EQ(fontDialogs[0].initial.pixelSize(), 11);
    // The second dialog starts from the font chosen in the first, so the form keeps the choice
    // itself. That second dialog is cancelled, and the single entry in fonts shows that a cancel
    // reports nothing.
    EXPECT_EQ(fontDialogs[1].initial, chosen); // the last choice
    ASSERT_EQ(fonts.size(), 1);
    EXPECT_EQ(fonts[0], chosen);
}

// ---- through the program's start-up ---------------------------------------------

class SettingsStartUpTest : public SettingsTest
{
protected:
    void TearDown() override
    {
        // The forms have to go before the base TearDown, which restores the configuration path and
        // clears the fixture beneath them.
        ExitAllowed = true;
        DestroyForms();
        SettingsTest::TearDown();
    }
    QString Book(const QString &name, const QString &fio)
    {
        // The file is made by the program's own save from a table of one record. The table is then
        // cleared, so a record found after start-up must have been loaded from a file.
        SetRecords({{fio, "", "", ""}});
        SaveBookFile(files.filePath(name));
        ClearTableRows();
        return files.filePath(name);
    }
};

TEST_F(SettingsStartUpTest, TheAutoOpenFileReplacesTheCommandLineFileAndBecomesCurrent)
{
    const QString fromCommandLine = Book("a.vdb", "Первый");
    const QString autoOpen = Book("b.vdb", "Второй").chopped(4); // "b": the load adds ".vdb"
    WriteSetFile(Record(true, autoOpen, true, 15, 33));
    // Start-up reads both the parameters and the settings file, so both must be in place before
    // CreateForms.
    SetCommandLineParameters({fromCommandLine});
    CreateForms();
    // One record, from the auto-open file: it replaces what the command line loaded and is not
    // added to it.
    EXPECT_EQ(Records(), (QList<QStringList>{{"Второй", "", "", ""}}));
    EXPECT_TRUE(FileIsOpen);
    EXPECT_EQ(CurrentFileName, autoOpen);
    EXPECT_EQ(FileLabel, 33);
    EXPECT_TRUE(SaveTimer().isActive());
    // The timer counts in milliseconds: 15 * 60 * 1000 = 900000.
    EXPECT_EQ(SaveTimer().interval(), 900000);
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_F(SettingsStartUpTest, AnAutoOpenFileThatDidNotLoadIsNotOpen)
{
    const QString missing = files.filePath("missing");
    WriteSetFile(Record(true, missing, false, 0, 254));
    CreateForms();
    EXPECT_FALSE(FileIsOpen);
    EXPECT_EQ(takeMessages().size(), 2); // the open and read messages
    // The forms of the first start are taken down so that CreateForms can run a second time in
    // this test.
    ExitAllowed = true;
    DestroyForms();

    // Read, but the table could not be filled (no Docbridge.dll): not the
    // current file, so no save can put an empty table over it.
    const QString book = Book("c.vdb", "Третий");
    WriteSetFile(Record(true, book, false, 0, 254));
    QTemporaryDir noModules;
    Module::setDirectory(noModules.path());
    CreateForms();
    EXPECT_FALSE(FileIsOpen);
    EXPECT_EQ(takeMessages(), QStringList{"Ошибка: Ошибка! Библиотека Docbridge.dll не найдена!"});
}

TEST_F(SettingsStartUpTest, F12AndTheToolButtonOpenTheDialogAndTheFontGoesToMemo1)
{
    CreateForms();
    MainForm->show();
    // Qt delivers a shortcut key only to the active window, so F12 would do nothing without this.
    QApplication::setActiveWindow(MainForm);
    QFont chosen("Liberation Sans");
    chosen.setPointSize(13);
    // Queued before the key press, since the dialog is modal and keyClick does not return until it
    // closes. The font is chosen while the dialog is open, through the same button a user would
    // press.
    Modal::enqueue([&](QDialog *dialog) {
        EXPECT_EQ(dialog, SettingsForm);
        EXPECT_EQ(dialog->windowTitle(), "Настройки");
        FontDialogs::setNextFont(chosen);
        QTest::mouseClick(SettingsForm->PrinterFont, Qt::LeftButton);
        dialog->close();
    });
    QTest::keyClick(MainForm->TableView(), Qt::Key_F12);
    Modal::enqueue([&](QDialog *dialog) { dialog->close(); });
    MainForm->tbAppSettings->click();
    // Both ways lead to the one settings form, each opening it once.
    EXPECT_EQ(Modal::takeLog(), (QStringList{"SettingsForm", "SettingsForm"}));
    // Here the font callback is the one start-up installs, so this checks that a font chosen in
    // the dialog arrives in the main window.
    EXPECT_EQ(MainForm->Memo1->font(), chosen);
    FontDialogs::takeLog();
}

} // namespace
