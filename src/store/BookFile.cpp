#include "store/BookFile.h"

#include "editing/FieldChecks.h"
#include "office/DocbridgeLibrary.h"
#include "platform/BusyCursor.h"
#include "platform/Cp1251.h"
#include "platform/MessageBoxes.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

uint8_t FileLabel = 0;

TField &TEntry::field(int column)
{
    switch (column) {
    case AddressColumn: return Address;
    case TelColumn: return Tel;
    case NoteColumn: return Note;
    default: return FIO;
    }
}

const TField &TEntry::field(int column) const { return const_cast<TEntry *>(this)->field(column); }

int32_t TBookFile::count() const { return qFromLittleEndian<qint32>(CountBytes); }

void TBookFile::setCount(int32_t count) { qToLittleEndian<qint32>(count, CountBytes); }

QString FieldText(const TField &field)
{
    return Cp1251::decode(field.Text, qMin<int>(field.Length, FieldLength));
}

void SetFieldText(TField &field, const QString &text)
{
    field.Length = uint8_t(Cp1251::encodeInto(text, field.Text, FieldLength));
}

TBookFile &BookBlock()
{
    static TBookFile *block = [] {
        auto *b = new TBookFile;
        std::memset(b, 0, sizeof(TBookFile));
        return b;
    }();
    return *block;
}

QString EnsureExtension(const QString &name, const QString &ext)
{
    QString current;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const QStringView tail = QStringView(name).mid(dot);
        if (!tail.contains(QLatin1Char('/')) && !tail.contains(QLatin1Char('\\')) && !tail.contains(QLatin1Char(':')))
            current = tail.toString();
    }
    auto asciiLower = [](QString s) {
        for (QChar &ch : s) {
            if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
                ch = QChar(ch.unicode() + ('a' - 'A'));
        }
        return s;
    };
    if (asciiLower(current) == asciiLower(ext))
        return name;
    return name + ext;
}

namespace {

// Counts and lengths come from a file and are never trusted: a count below 1
// still gives the blank last row, a count above the slots stops at the last
// slot, and a field never reads past its 100 characters.
int storedRows(const TBookFile &block) { return qBound(1, block.count(), MaxEntries); }

} // namespace

void BlockToTable()
{
    BusyCursor busy;
    {
        DocbridgeLibrary docbridge;
        if (!docbridge.isLoaded()) {
            MessageBoxes::errorDialog(QStringLiteral("Ошибка! Библиотека Docbridge.dll не найдена!"));
            return;
        }
        const TBookFile &block = BookBlock();
        const int count = storedRows(block);
        StringGrid &grid = Table();

        docbridge.SetNameProcess(QStringLiteral("Открытие файла"), DocbridgeLibrary::applicationWindow());
        docbridge.NextProc(QStringLiteral("Добавление строк в таблицу"));
        grid.beginUpdate();
        grid.setRowCount(count + 1);
        docbridge.SetProcessValue(count * FieldCount);
        docbridge.NextProc(QStringLiteral("Загрузка таблицы"));
        for (int c = FIOColumn; c <= NoteColumn; ++c) {
            for (int r = 1; r <= count; ++r) {
                grid.setCell(c, r, FieldText(block.Entries[r - 1].field(c)));
                docbridge.Step();
            }
        }
        // The blank last row stays empty, whatever its slot held.
        for (int c = FIOColumn; c <= NoteColumn; ++c)
            grid.setCell(c, count, QString());
        grid.endUpdate();
        IsSorted = block.Sorted != 0;
        docbridge.Finish();
    }
    busy.restore();
    CheckTable();
}

bool LoadBookFile(const QString &name)
{
    const QString n = EnsureExtension(name, QStringLiteral(".vdb"));
    bool ok = true;
    QFile file(n);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (!opened) {
        MessageBoxes::show(QStringLiteral("Не удалось открыть файл ") + n + QStringLiteral("\n\r")
                               + QStringLiteral("Файл возможно используется другим процессом, отсутствует, либо поврежден"),
                           QStringLiteral("Ошибка открытия файла"), MsgIcon::Error);
        ok = false;
    }
    // A short file leaves its bytes at the front of the block and the rest of
    // the block as it was; bytes beyond the block are never looked at.
    qint64 got = -1;
    if (opened) {
        char *into = reinterpret_cast<char *>(&BookBlock());
        got = 0;
        while (got < BookFileSize) {
            const qint64 chunk = file.read(into + got, BookFileSize - got);
            if (chunk <= 0)
                break;
            got += chunk;
        }
    }
    if (got != BookFileSize) {
        MessageBoxes::show(QStringLiteral("Не удалось прочитать данные из файла ") + n + QStringLiteral("\n\r")
                               + QStringLiteral("Возможно, фалй поврежден"),
                           QStringLiteral("Ошибка чтения данных из файла"), MsgIcon::Error);
        ok = false;
    }
    BlockToTable();
    RenumberRows();
    return ok;
}

void TableToBlock()
{
    BusyCursor busy;
    TBookFile &block = BookBlock();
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

void SaveBookFile(const QString &name)
{
    const QString n = EnsureExtension(name, QStringLiteral(".vdb"));
    if (QFile::exists(n)) {
        const bool replace = MessageBoxes::ask(QStringLiteral("Файл ") + n + QStringLiteral("уже существует.") + QStringLiteral("\n\r")
                                                   + QStringLiteral("Заменить его на новый?"),
                                               QStringLiteral("Подтверждение замены файла"));
        if (!replace)
            return;
    }
    TableToBlock();
    // The block goes into a new file that replaces the old one only once it
    // is whole: a failed or interrupted save leaves the old file as it was.
    QSaveFile file(n);
    const bool created = file.open(QIODevice::WriteOnly);
    if (!created) {
        MessageBoxes::show(QStringLiteral("Не удалось создать файл ") + n + QStringLiteral("\n\r")
                               + QStringLiteral("Возможно, не хватает места на диске или диск защищен от записи"),
                           QStringLiteral("Ошибка создания файла"), MsgIcon::Error);
    }
    bool written = false;
    if (created) {
        written = file.write(reinterpret_cast<const char *>(&BookBlock()), BookFileSize) == BookFileSize && file.commit();
        if (!written)
            file.cancelWriting();
    }
    if (!written) {
        MessageBoxes::show(QStringLiteral("Не удалось записать данные в файл ") + n, QStringLiteral("Ошибка записи данных в файл"),
                           MsgIcon::Error);
    }
}
