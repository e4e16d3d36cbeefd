#include "store/BookFile.h"

#include "platform/BusyCursor.h"
#include "platform/Cp1251.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgressWindow.h"
#include "store/RecoveryFile.h"
#include "store/TableHistory.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>
#include <optional>

// TableToBlock copies this into the block at a save; a load leaves it as it is.
uint8_t FileLabel = DefaultFileLabel;

// A column other than 2, 3 or 4 gives FIO, so the number column 0 must not be passed here
// expecting an error.
TField &TEntry::field(int column)
{
    switch (column) {
    case AddressColumn: return Address;
    case TelColumn: return Tel;
    case NoteColumn: return Note;
    default: return FIO;
    }
}

// Casts const away only to share the switch above; the result is const again and nothing is
// written.
const TField &TEntry::field(int column) const { return const_cast<TEntry *>(this)->field(column); }

// Read byte by byte order, not as a plain int, so the result is the same on a big-endian machine:
// 05 00 00 00 is 5. The number may be negative or too large; storedRows bounds it.
int32_t TBookFile::count() const { return qFromLittleEndian<qint32>(CountBytes); }

void TBookFile::setCount(int32_t count) { qToLittleEndian<qint32>(count, CountBytes); }

namespace {

// How many of a field's characters are its text.
int FieldTextLength(const TField &field)
{
    const int length = qMin<int>(field.Length, FieldLength);
    const void *nul = std::memchr(field.Text, 0, size_t(length));
    return nul ? int(static_cast<const char *>(nul) - field.Text) : length;
}

} // namespace

QString FieldText(const TField &field) { return Cp1251::decode(field.Text, FieldTextLength(field)); }

void SetFieldText(TField &field, const QString &text)
{
    // The capacity passed is 100, so the returned length fits the single length byte.
    field.Length = uint8_t(Cp1251::encodeInto(text, field.Text, FieldLength));
}

TBookFile &BookBlock()
{
    // Made on the first call and kept until the program ends. The block is about 2 MB, so it lives
    // on the heap and not on the stack.
    static TBookFile *block = [] {
        auto *b = new TBookFile;
        std::memset(b, 0, sizeof(TBookFile));
        return b;
    }();
    return *block;
}

namespace {

// A static inside the function exists from its first use, so the steps can be set during start-up
// whatever the order in which other statics are built.
BookLoadSteps &loadSteps()
{
    static BookLoadSteps steps;
    return steps;
}

} // namespace

void SetBookLoadSteps(BookLoadSteps steps) { loadSteps() = std::move(steps); }

namespace {

// Counts and lengths come from a file and are never trusted: a count below 1
// still gives the blank last row, a count above the slots stops at the last
// slot, and a field never reads past its 100 characters.
int storedRows(const TBookFile &block) { return qBound(1, block.count(), MaxEntries); }

} // namespace

bool BlockToTable()
{
    BusyCursor busy;
    {
        std::unique_ptr<ProgressWindow> progress = loadSteps().openProgress ? loadSteps().openProgress() : nullptr;
        if (!progress) {
            MessageBoxes::errorDialog(QStringLiteral("Ошибка! Библиотека Docbridge.dll не найдена!"));
            return false;
        }
        const TBookFile &block = BookBlock();
        const int count = storedRows(block);
        StringGrid &grid = Table();

        progress->SetNameProcess(QStringLiteral("Открытие файла"));
        progress->NextProc(QStringLiteral("Добавление строк в таблицу"));
        grid.beginUpdate();
        grid.setRowCount(count + 1);
        progress->SetProcessValue(count * FieldCount);
        progress->NextProc(QStringLiteral("Загрузка таблицы"));
        for (int c = FIOColumn; c <= NoteColumn; ++c) {
            for (int r = 1; r <= count; ++r) {
                // Decoded straight into the cell: a full table's 20,000
                // texts need no new storage when the cells' own will do.
                const TField &field = block.Entries[r - 1].field(c);
                const int length = FieldTextLength(field);
                grid.rewriteCell(c, r, length, [&](QChar *out) { Cp1251::decodeInto(field.Text, length, out); });
                progress->Step();
            }
        }
        // The blank last row stays empty, whatever its slot held.
        for (int c = FIOColumn; c <= NoteColumn; ++c)
            grid.setCell(c, count, QString());
        grid.endUpdate();
        IsSorted = block.Sorted != 0;
        progress->Finish();
    }
    busy.restore();
    if (loadSteps().checkTable)
        loadSteps().checkTable();
    return true;
}

BookReadResult ReadBookBlock(const QString &fileName)
{
    BookReadResult result;
    QFile file(fileName);
    result.opened = file.open(QIODevice::ReadOnly);
    if (!result.opened)
        return result;
    char *into = reinterpret_cast<char *>(&BookBlock());
    qint64 got = 0;
    while (got < BookFileSize) {
        const qint64 chunk = file.read(into + got, BookFileSize - got);
        if (chunk <= 0)
            break;
        got += chunk;
    }
    result.whole = got == BookFileSize;
    // What the file does not hold is empty, never what an earlier file left
    // in the block.
    std::memset(into + got, 0, size_t(BookFileSize - got));
    return result;
}

bool LoadBookFile(const QString &name)
{
    const QString n = EnsureExtension(name, QStringLiteral(".vdb"));
    const BookReadResult read = ReadBookBlock(n);
    if (!read.opened) {
        MessageBoxes::show(QStringLiteral("Не удалось открыть файл ") + n + QStringLiteral("\n\r")
                               + QStringLiteral("Файл возможно используется другим процессом, отсутствует, либо поврежден"),
                           QStringLiteral("Ошибка открытия файла"), MsgIcon::Error);
    }
    if (!read.whole) {
        MessageBoxes::show(QStringLiteral("Не удалось прочитать данные из файла ") + n + QStringLiteral("\n\r")
                               + QStringLiteral("Возможно, фалй поврежден"),
                           QStringLiteral("Ошибка чтения данных из файла"), MsgIcon::Error);
    }
    // Another file: what was done to the table before can't be undone. A
    // file that could not be opened is no other file: what the table shows
    // in its place is one step, so that the work it replaced can come back,
    // and the recovery copy of that work stays.
    std::optional<TableChange> failedOpen;
    if (read.opened)
        ClearTableHistory();
    else
        failedOpen.emplace(QStringLiteral("открытие файла"));
    const bool filled = BlockToTable();
    RenumberRows();
    failedOpen.reset();
    if (filled && read.opened)
        NothingToRecover();
    return read.whole && filled;
}

void TableToBlock() { TableToBlock(BookBlock()); }

void TableToBlock(TBookFile &block)
{
    BusyCursor busy;
    const StringGrid &grid = Table();
    block.FileLabel = FileLabel;
    // The table never holds more rows than the block has slots; should it
    // ever, the rows beyond the last slot are not written.
    const int count = qMin(grid.rowCount() - 1, MaxEntries);
    block.setCount(count);
    // Slot by slot, so the block is written front to back.
    for (int r = 1; r <= count; ++r) {
        TEntry &entry = block.Entries[r - 1];
        for (int c = FIOColumn; c <= NoteColumn; ++c)
            SetFieldText(entry.field(c), grid.cell(c, r));
    }
    block.Sorted = IsSorted ? 1 : 0;
    block.Modified = 0;
}

SaveOutcome SaveBookFile(const QString &name)
{
    const QString n = EnsureExtension(name, QStringLiteral(".vdb"));
    if (QFile::exists(n)) {
        const bool replace = MessageBoxes::ask(QStringLiteral("Файл ") + n + QStringLiteral("уже существует.") + QStringLiteral("\n\r")
                                                   + QStringLiteral("Заменить его на новый?"),
                                               QStringLiteral("Подтверждение замены файла"));
        if (!replace)
            return SaveOutcome::Declined;
    }
    TableToBlock();
    const BookWriteResult written = WriteBookBlock(n);
    if (!written.created) {
        MessageBoxes::show(QStringLiteral("Не удалось создать файл ") + n + QStringLiteral("\n\r")
                               + QStringLiteral("Возможно, не хватает места на диске или диск защищен от записи"),
                           QStringLiteral("Ошибка создания файла"), MsgIcon::Error);
    }
    if (!written.written) {
        MessageBoxes::show(QStringLiteral("Не удалось записать данные в файл ") + n, QStringLiteral("Ошибка записи данных в файл"),
                           MsgIcon::Error);
    }
    if (written.written)
        NothingToRecover();
    return written.created && written.written ? SaveOutcome::Saved : SaveOutcome::Failed;
}

BookWriteResult WriteBookBlock(const QString &fileName) { return WriteBookBlock(fileName, BookBlock()); }

BookWriteResult WriteBookBlock(const QString &fileName, const TBookFile &block)
{
    BookWriteResult result;
    // The block goes into a new file that replaces the old one only once it
    // is whole. Where the folder takes no new file but the old one may be
    // written, it is written in place.
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    result.created = file.open(QIODevice::WriteOnly);
    if (!result.created) {
        result.error = file.error();
        return result;
    }
    result.written = file.write(reinterpret_cast<const char *>(&block), BookFileSize) == BookFileSize && file.commit();
    if (!result.written) {
        result.error = file.error();
        file.cancelWriting();
    }
    return result;
}
