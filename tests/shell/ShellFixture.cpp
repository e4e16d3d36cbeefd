/*
 * Creates the main window for a test and carries record lists between the test, the table and
 * record files. SetUp fills the global file state with leftovers before CreateForms, and TearDown
 * sets ExitAllowed before it destroys the forms. MakeBook writes its file through the shared
 * table, so whatever records a test had put there are lost. BookRecords bypasses the table and
 * reads the file's bytes.
 */
#include "ShellFixture.h"

#include "platform/ModuleLoader.h"
#include "platform/StringGridView.h"
#include "platform/SystemInfo.h"
#include "shell/FileCommands.h"
#include "shell/Forms.h"
#include "shell/Startup.h"
#include "shell/uMain.h"
#include "store/BookFile.h"
#include "store/RecordTable.h"
#include "support/ProgramState.h"

#include <QApplication>
#include <QFile>

void ShellFixture::SetUp()
{
    ProgramFixture::SetUp();
    ASSERT_TRUE(dir.isValid());
    FileIsOpen = true; // the window's creation must reset these
    CurrentFileName = QStringLiteral("left over");
    IsSorted = false;
    CreateForms();
    ASSERT_NE(MainForm, nullptr);
    MainForm->show();
    QApplication::setActiveWindow(MainForm);
    MainForm->TableView()->setFocus();
}

void ShellFixture::TearDown()
{
    ExitAllowed = true;
    DestroyForms();
    SystemInfo::setScreenSizeForTesting(QSize());
    ProgramFixture::TearDown();
}

void ShellFixture::PutRecords(const QList<QStringList> &records) { SetRecords(records); }

QList<QStringList> ShellFixture::TableRecords() { return Records(); }

QString ShellFixture::MakeBook(const QString &name, const QList<QStringList> &records)
{
    const QString path = Path(name);
    PutRecords(records);
    SaveBookFile(path);
    ClearTableRows();
    return path;
}

QList<QStringList> ShellFixture::BookRecords(const QString &name)
{
    QList<QStringList> records;
    QFile file(EnsureExtension(name, QStringLiteral(".vdb")));
    if (!file.open(QIODevice::ReadOnly))
        return records;
    const QByteArray bytes = file.readAll();
    // The cast below needs a complete block; a wrong size gives an empty list, just like a failed
    // open.
    if (bytes.size() != BookFileSize)
        return records;
    const auto *book = reinterpret_cast<const TBookFile *>(bytes.constData());
    const int count = qBound(0, int(book->count()), MaxEntries);
    // The stored count is one above the number of records: 3 yields entries 0 and 1, while 0 or 1
    // yields none.
    for (int i = 0; i + 1 < count; ++i) {
        QStringList fields;
        for (int c = 1; c <= FieldCount; ++c)
            fields.append(FieldText(book->Entries[i].field(c)));
        records.append(fields);
    }
    return records;
}
