#include "OfficeFixture.h"

#include "modules/DocbridgeConverters.h"
#include "modules/DocbridgeLibrary.h"
#include "platform/FileNames.h"
#include "platform/StringGridView.h"
#include "shell/FileCommands.h"
#include "shell/Forms.h"
#include "shell/uMain.h"
#include "store/RecordTable.h"

#include <QApplication>
#include <QFile>

void OfficeFixture::SetUp()
{
    ProgramFixture::SetUp();
    ASSERT_TRUE(dir.isValid());
    CreateForms();
    ASSERT_NE(MainForm, nullptr);
    MainForm->show();
    QApplication::setActiveWindow(MainForm);
    MainForm->TableView()->setFocus();
}

void OfficeFixture::TearDown()
{
    ExitAllowed = true;
    DestroyForms();
    ProgramFixture::TearDown();
}

QString OfficeFixture::WriteFile(const QString &name, const QByteArray &bytes) const
{
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. The file is closed on return, so the caller finds all the bytes written.
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

QByteArray OfficeFixture::ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString OfficeFixture::Fixture(const QString &name) { return QStringLiteral(VARNEL_FIXTURE_DIR "/office/") + name; }

QString OfficeFixture::MakeOfficeFile(const QString &name, const QList<QStringList> &records) const
{
    StringGrid grid(TableColumns);
    // Row 0 and the last row stay unwritten: 3 records give 5 rows, with data in rows 1 to 3.
    grid.setRowCount(int(records.size()) + 2);
    for (int r = 0; r < records.size(); ++r)
        for (int c = 0; c < records[r].size() && c < FieldCount; ++c)
            grid.setCell(c + 1, r + 1, records[r][c]);
    DocbridgeLibrary library;
    const QString path = Path(name);
    const DocbridgeConverters::Columns all{true, true, true, true};
    // The extension is compared in lower case, and whatever is not ".xls" goes through the Word
    // export.
    const bool spreadsheet = LowerAsciiLetters(FileExtension(name)) == QLatin1String(".xls");
    const auto result = spreadsheet ? DocbridgeConverters::ExportExcelTable(library, path, QStringLiteral("Лист1"), all, grid)
                                    : DocbridgeConverters::ExportWordTable(library, path, all, grid);
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    return path;
}
