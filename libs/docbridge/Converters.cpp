#include "Converters.h"

#include "formats/Codepage.h"
#include "formats/DocxWriter.h"
#include "formats/ExportTable.h"
#include "formats/Import.h"
#include "formats/OdfWriters.h"
#include "formats/Open.h"
#include "formats/TextFormatWriters.h"
#include "formats/TextWriters.h"
#include "formats/XlsWriter.h"
#include "formats/Work.h"
#include "formats/XlsxWriter.h"

#include "Progress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace docbridge {

namespace {

// Larger files are refused before they are read into memory.
constexpr qint64 kMaxFileSize = qint64(1) << 30;

// Goes through QFile::decodeName so that the bytes are converted as a file name and not as
// ordinary text.
QString localName(const std::string &fileName) { return QFile::decodeName(QByteArray::fromStdString(fileName)); }

// The name as a person reads it in a message.
std::string shownName(const std::string &fileName) { return "«" + fileName + "»"; }

} // namespace

namespace {

QByteArray g_progressTitle;
std::int32_t g_progressTotal = 0;
bool g_progressShown = false;
QElapsedTimer g_progressClock;

void progressTick()
{
    if (!g_progressShown) {
        if (g_progressClock.elapsed() < ReadProgress::kShowAfter)
            return;
        g_progressShown = true;
        progress::open(g_progressTitle, QApplication::activeWindow());
        progress::setStage(QByteArray::fromStdString(encodeCp1251(u"Чтение файла")));
        progress::setTotal(g_progressTotal);
    }
    progress::step();
}

} // namespace

ReadProgress::ReadProgress(std::u16string_view title, std::size_t fileBytes)
{
    g_progressTitle = QByteArray::fromStdString(encodeCp1251(title));
    g_progressTotal = std::int32_t(std::clamp<std::uint64_t>(fileBytes / 16 / work::kTickUnits, 1, INT32_MAX));
    g_progressShown = false;
    g_progressClock.start();
    work::g_hook = &progressTick;
    work::g_units = 0;
}

ReadProgress::~ReadProgress()
{
    work::g_hook = nullptr;
    if (g_progressShown)
        progress::finish();
}

bool readInputFile(const std::string &fileName, std::vector<std::uint8_t> &bytes, std::string &error)
{
    QFile file(localName(fileName));
    if (!file.exists()) {
        error = "Файл " + shownName(fileName) + " не найден";
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = "Не удаётся открыть файл " + shownName(fileName) + ": " + file.errorString().toStdString();
        return false;
    }
    const qint64 size = file.size();
    if (size > kMaxFileSize) {
        error = "Файл " + shownName(fileName) + " слишком велик (больше 1 ГБ)";
        return false;
    }
    bytes.resize(std::size_t(size));
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(reinterpret_cast<char *>(bytes.data()) + done, size - done);
        if (n <= 0)
            break;
        done += n;
    }
    if (done != size || file.error() != QFileDevice::NoError) {
        error = "Не удаётся прочитать файл " + shownName(fileName) + ": " + file.errorString().toStdString();
        return false;
    }
    return true;
}

namespace {

bool writeFile(const std::string &fileName, const std::string &bytes, std::string &error)
{
    // A temporary file beside the target replaces it only when complete.
    QSaveFile file(localName(fileName));
    // An empty name is caught before open, so nothing is created for it.
    if (fileName.empty() || !file.open(QIODevice::WriteOnly)) {
        error = "Не удаётся создать файл " + shownName(fileName) + ": " + file.errorString().toStdString();
        return false;
    }
    // A short write counts as a failure, and the target is replaced only by commit. On failure the
    // temporary file is dropped and an existing target keeps its old content.
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit()) {
        error = "Не удаётся записать файл " + shownName(fileName) + ": " + file.errorString().toStdString();
        file.cancelWriting();
        return false;
    }
    return true;
}

// The target name's extension, lower case, with its dot ("" when none).
std::string extensionOf(const std::string &fileName)
{
    // The dot must belong to the last path part: "/data.old/list" gives "", while
    // "/data.old/List.XLSX" gives ".xlsx".
    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = fileName.substr(dot);
    // Only ASCII letters are lowered, so the bytes of a UTF-8 name outside ASCII pass through
    // unchanged.
    for (char &c : ext)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return ext;
}

// All four callbacks are required for either direction, although an import calls only setRowCount
// and writeCell and an export only rowCount and readCell.
bool gridUsable(const VarnelGrid &grid) { return grid.rowCount && grid.setRowCount && grid.readCell && grid.writeCell; }

// The returned view points into buffer, so it holds only until the next call with the same buffer.
// A length of 0 or less gives an empty cell.
std::string_view readCell(const VarnelGrid &grid, int col, int row, std::vector<char> &buffer)
{
    std::int32_t length = grid.readCell(grid.handle, col, row, buffer.data(), std::int32_t(buffer.size()));
    if (length <= 0)
        return {};
    if (std::size_t(length) > buffer.size()) {
        // A longer cell than the buffer: read it again whole (within reason).
        buffer.resize(std::min<std::size_t>(std::size_t(length), 1 << 20));
        // The second length is clamped to the buffer, because the callback may report more than
        // fits. With a 256-byte buffer a 300-byte cell grows it to 300 and is read again; a cell
        // above 1 MiB is cut there.
        length = grid.readCell(grid.handle, col, row, buffer.data(), std::int32_t(buffer.size()));
        length = std::clamp<std::int32_t>(length, 0, std::int32_t(buffer.size()));
    }
    return std::string_view(buffer.data(), std::size_t(length));
}

} // namespace

bool importFile(ImportKind kind, const std::string &fileName, int number, int maxEntries, int fields,
                const VarnelGrid &grid, VarnelImportReport &report, std::string &error)
{
    report = {};
    if (!gridUsable(grid)) {
        error = "Таблица для импорта недоступна";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (fileName.empty()) {
        error = "Не указан файл для импорта";
        return false;
    }
    if (!readInputFile(fileName, bytes, error))
        return false;
    const Bytes file(bytes);
    const ReadProgress shown(u"Импорт таблицы", bytes.size());
    std::unique_ptr<TableSource> source = kind == ImportKind::Excel ? openSpreadsheet(file, error)
                                        : kind == ImportKind::Word  ? openDocument(file, error)
                                                                    : openCards(file, error);
    if (!source)
        return false;
    ImportResult result;
    // The table keeps its blank last row in one of its slots.
    const int maxRecords = std::max(maxEntries - 1, 0);
    fields = std::clamp(fields, 0, kMaxFields);
    // A vCard file is one list, whatever number is asked for.
    if (kind == ImportKind::VCard)
        number = 1;
    if (!importTable(*source, kind == ImportKind::Excel ? SourceKind::Spreadsheet : SourceKind::Document, number,
                     maxRecords, fields, result, error))
        return false;

    const int records = int(result.records.size());
    grid.setRowCount(grid.handle, records + 2);
    for (int r = 0; r < records; ++r) {
        const auto &record = result.records[std::size_t(r)];
        for (int f = 0; f < fields; ++f) {
            const std::string_view text = record[std::size_t(f)].view();
            grid.writeCell(grid.handle, f + 1, r + 1, text.data(), std::int32_t(text.size()));
        }
    }
    for (int f = 0; f < fields; ++f)
        grid.writeCell(grid.handle, f + 1, records + 1, "", 0);
    report.recordsImported = records;
    report.rowsSkipped = result.report.rowsSkipped;
    report.cellsCut = result.report.cellsCut;
    report.cellsReplaced = result.report.cellsReplaced;
    report.cellsControls = result.report.cellsControls;
    report.columnsLeftOut = result.report.columnsLeftOut;
    {
        // The titles as far as they fit, whole ones only.
        std::string titles;
        constexpr std::size_t room = sizeof report.columnsLeftOutTitles - 1;
        for (const std::string &title : result.report.titlesLeftOut) {
            const std::string next = (titles.empty() ? "" : ", ") + title;
            if (titles.size() + next.size() > room - 4) {
                titles += titles.empty() ? "..." : ", ...";
                break;
            }
            titles += next;
        }
        titles.resize(std::min(titles.size(), room));
        std::copy(titles.begin(), titles.end(), report.columnsLeftOutTitles);
        report.columnsLeftOutTitles[titles.size()] = '\0';
    }
    return true;
}

bool exportFile(ExportKind kind, const std::string &fileName, const ExportOptions &options, const VarnelGrid &grid,
                std::string &error)
{
    if (!gridUsable(grid)) {
        error = "Таблица для экспорта недоступна";
        return false;
    }
    // The order must match options.columns and the grid's columns 1 to 4.
    static const char16_t *const titles[4] = {u"Ф.И.О.", u"Адрес", u"Телефон", u"Примечание"};
    ExportTable table;
    std::vector<int> columns, fields;
    for (int f = 0; f < 4; ++f)
        if (options.columns[f]) {
            // The same choice is kept in two numberings: with only the second and fourth columns
            // chosen, columns is {2, 4} for the grid and fields is {1, 3} for the vCard writer.
            columns.push_back(f + 1);
            fields.push_back(f);
            table.titles.push_back(encodeCp1251(titles[f]));
        }
    if (columns.empty()) {
        error = "Не выбрано ни одной колонки для экспорта";
        return false;
    }
    // Rows 1 to RowCount-2 hold the records; the last row is the blank one.
    const int rowCount = grid.rowCount(grid.handle);
    const int records = std::max(rowCount - 2, 0);
    table.reserve(std::size_t(records), std::size_t(records) * columns.size() * 24);
    // One buffer serves all cells, so once a long cell has enlarged it, later ones of that length
    // need no second read.
    std::vector<char> buffer(256);
    for (int r = 1; r <= records; ++r)
        for (int c : columns)
            table.addCell(readCell(grid, c, r, buffer));

    const std::string ext = extensionOf(fileName);
    std::string bytes;
    switch (kind) {
    case ExportKind::Excel:
        if (ext == ".xlsx") {
            if (!writeXlsx(table, decodeCp1251(options.sheetName), bytes, error))
                return false;
        } else if (ext == ".ods") {
            if (!writeOds(table, decodeCp1251(options.sheetName), bytes, error))
                return false;
        } else if (!writeXls(table, decodeCp1251(options.sheetName), bytes, error)) {
            return false;
        }
        break;
    case ExportKind::Word:
        if (ext == ".docx") {
            if (!writeDocx(table, bytes, error))
                return false;
        } else if (ext == ".odt") {
            if (!writeOdt(table, bytes, error))
                return false;
        } else {
            bytes = writeRtf(table);
        }
        break;
    case ExportKind::VCard:
        bytes = writeVCard(table, fields);
        break;
    case ExportKind::Text: {
        if (ext == ".csv") {
            bytes = writeCsv(table);
            break;
        }
        // Kind 1 is a space, kind 3 the caller's own text, and any other value a tab. A .csv
        // target has left the switch by now, so it ignores the separator.
        std::string separator = options.separatorKind == 1 ? " "
                              : options.separatorKind == 3 ? options.separator
                                                           : "\t";
        bytes = writeText(table, separator);
        break;
    }
    case ExportKind::Html:
        bytes = writeHtml(table);
        break;
    }
    return writeFile(fileName, bytes, error);
}

VarnelText messageText(const std::string &utf8)
{
    const std::string bytes = encodeCp1251(utf8ToUtf16(utf8));
    VarnelText text{nullptr, 0};
    // One byte more than the length is allocated for the closing zero, which length does not
    // count. When malloc fails the result is a null text of length 0.
    text.data = static_cast<char *>(std::malloc(bytes.size() + 1));
    if (!text.data)
        return text;
    std::memcpy(text.data, bytes.data(), bytes.size());
    text.data[bytes.size()] = '\0';
    text.length = std::int32_t(bytes.size());
    return text;
}

// Must get a text made by messageText, since both use the C allocator of this module. A null text
// is fine, as free ignores it.
void freeText(VarnelText text) { std::free(text.data); }

} // namespace docbridge
