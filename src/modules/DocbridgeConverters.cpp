#include "modules/DocbridgeConverters.h"

#include "modules/DocbridgeLibrary.h"
#include "platform/Cp1251.h"
#include "platform/StringGrid.h"

#include <QFile>

#include <algorithm>

VarnelGridAdapter::VarnelGridAdapter(StringGrid &grid, int maxRows)
    : m_target(grid)
    , m_maxRows(std::max(maxRows, 2))
    , m_grid{this, &VarnelGridAdapter::rowCount, &VarnelGridAdapter::setRowCount, &VarnelGridAdapter::readCell,
             &VarnelGridAdapter::writeCell}
{
}

int32_t VarnelGridAdapter::rowCount(void *handle)
{
    try {
        return int32_t(static_cast<VarnelGridAdapter *>(handle)->m_target.rowCount());
    } catch (...) {
        return 0;
    }
}

void VarnelGridAdapter::setRowCount(void *handle, int32_t rows)
{
    try {
        auto *self = static_cast<VarnelGridAdapter *>(handle);
        self->m_target.setRowCount(std::clamp<int>(rows, 2, self->m_maxRows));
    } catch (...) {
    }
}

int32_t VarnelGridAdapter::readCell(void *handle, int32_t col, int32_t row, char *buffer, int32_t capacity)
{
    try {
        const StringGrid &grid = static_cast<VarnelGridAdapter *>(handle)->m_target;
        if (col < 0 || row < 0 || col >= grid.colCount() || row >= grid.rowCount())
            return 0;
        // One byte a character: the length is the text's, whatever fits is copied.
        const QString &text = grid.cell(col, row);
        if (buffer && capacity > 0)
            Cp1251::encodeInto(text, buffer, capacity);
        return int32_t(text.size());
    } catch (...) {
        return 0;
    }
}

void VarnelGridAdapter::writeCell(void *handle, int32_t col, int32_t row, const char *text, int32_t length)
{
    try {
        StringGrid &grid = static_cast<VarnelGridAdapter *>(handle)->m_target;
        if (col <= 0 || row <= 0 || col >= grid.colCount() || row >= grid.rowCount())
            return;
        grid.setCell(col, row, text && length > 0 ? Cp1251::decode(text, length) : QString());
    } catch (...) {
    }
}

namespace DocbridgeConverters {

namespace {

QString missingExport(const char *name)
{
    return QStringLiteral("В библиотеке \"%1\" нет функции %2").arg(DocbridgeLibrary::libraryName(),
                                                                   QLatin1String(name));
}

// Takes the module's message text and hands it back to the module.
QString takeError(DocbridgeLibrary &library, VarnelText &text)
{
    const QString message = Cp1251::decode(text.data, text.length > 0 ? text.length : 0);
    if (text.data) {
        if (auto release = library.module().resolve<FreeTextFn>("FreeText"))
            release(text);
    }
    text = VarnelText{nullptr, 0};
    return message;
}

// The grid's form after an import: at least titles and the blank last row,
// that row empty, the number column counting every row below the titles.
void restoreForm(StringGrid &grid)
{
    if (grid.rowCount() < 2)
        grid.setRowCount(2);
    const int last = grid.rowCount() - 1;
    for (int c = 1; c < grid.colCount(); ++c)
        grid.setCell(c, last, QString());
    for (int r = 1; r < grid.rowCount(); ++r)
        grid.setCell(0, r, QString::number(r));
}

ImportResult importTable(const char *exportName, DocbridgeLibrary &library, const QString &fileName, int &number,
                         StringGrid &grid, int maxEntries, int fields)
{
    ImportResult result;
    auto import = library.module().resolve<ImportTableFn>(exportName);
    if (!import) {
        result.error = missingExport(exportName);
        return result;
    }
    const QByteArray name = QFile::encodeName(fileName);
    int32_t sheet = int32_t(number);
    VarnelText error{nullptr, 0};
    // The table holds its records and the blank last row in maxEntries slots,
    // below the title row.
    VarnelGridAdapter adapter(grid, std::max(maxEntries, 1) + 1);
    grid.beginUpdate();
    result.ok = import(name.constData(), int32_t(name.size()), &sheet, int32_t(maxEntries), int32_t(fields),
                       adapter.grid(), &result.report, &error)
              != 0;
    restoreForm(grid);
    grid.endUpdate();
    number = int(sheet);
    if (!result.ok) {
        result.error = takeError(library, error);
        result.report = {};
    } else if (error.data) {
        takeError(library, error);
    }
    return result;
}

template<typename Fn, typename... Args>
Result exportTable(const char *exportName, DocbridgeLibrary &library, StringGrid &grid, Args... args)
{
    Result result;
    auto fn = library.module().resolve<Fn>(exportName);
    if (!fn) {
        result.error = missingExport(exportName);
        return result;
    }
    VarnelGridAdapter adapter(grid, grid.rowCount());
    VarnelText error{nullptr, 0};
    result.ok = fn(args..., adapter.grid(), &error) != 0;
    if (!result.ok)
        result.error = takeError(library, error);
    else if (error.data)
        takeError(library, error);
    return result;
}

} // namespace

ImportResult ImportExcelTable(DocbridgeLibrary &library, const QString &fileName, int &number, StringGrid &grid,
                              int maxEntries, int fields)
{
    return importTable("ImportExcelTable", library, fileName, number, grid, maxEntries, fields);
}

ImportResult ImportWordTable(DocbridgeLibrary &library, const QString &fileName, int &number, StringGrid &grid,
                             int maxEntries, int fields)
{
    return importTable("ImportWordTable", library, fileName, number, grid, maxEntries, fields);
}

Result ExportExcelTable(DocbridgeLibrary &library, const QString &fileName, const QString &sheetName,
                        const Columns &columns, StringGrid &grid)
{
    const QByteArray name = QFile::encodeName(fileName);
    const QByteArray sheet = Cp1251::encode(sheetName);
    return exportTable<ExportExcelTableFn>("ExportExcelTable", library, grid, name.constData(), int32_t(name.size()),
                                           sheet.constData(), int32_t(sheet.size()), uint8_t(columns[0]),
                                           uint8_t(columns[1]), uint8_t(columns[2]), uint8_t(columns[3]));
}

Result ExportWordTable(DocbridgeLibrary &library, const QString &fileName, const Columns &columns, StringGrid &grid)
{
    const QByteArray name = QFile::encodeName(fileName);
    return exportTable<ExportWordTableFn>("ExportWordTable", library, grid, name.constData(), int32_t(name.size()),
                                          uint8_t(columns[0]), uint8_t(columns[1]), uint8_t(columns[2]),
                                          uint8_t(columns[3]));
}

Result ExportTextTable(DocbridgeLibrary &library, const QString &fileName, int separatorKind,
                       const QString &separator, const Columns &columns, StringGrid &grid)
{
    const QByteArray name = QFile::encodeName(fileName);
    const QByteArray sep = Cp1251::encode(separator);
    return exportTable<ExportTextTableFn>("ExportTextTable", library, grid, name.constData(), int32_t(name.size()),
                                          int32_t(separatorKind), sep.constData(), int32_t(sep.size()),
                                          uint8_t(columns[0]), uint8_t(columns[1]), uint8_t(columns[2]),
                                          uint8_t(columns[3]));
}

Result ExportHTMLTable(DocbridgeLibrary &library, const QString &fileName, const Columns &columns, StringGrid &grid)
{
    const QByteArray name = QFile::encodeName(fileName);
    return exportTable<ExportHTMLTableFn>("ExportHTMLTable", library, grid, name.constData(), int32_t(name.size()),
                                          uint8_t(columns[0]), uint8_t(columns[1]), uint8_t(columns[2]),
                                          uint8_t(columns[3]));
}

ImportResult ImportVCardTable(DocbridgeLibrary &library, const QString &fileName, StringGrid &grid, int maxEntries,
                              int fields)
{
    int number = 1;
    return importTable("ImportVCardTable", library, fileName, number, grid, maxEntries, fields);
}

Result ExportVCardTable(DocbridgeLibrary &library, const QString &fileName, const Columns &columns, StringGrid &grid)
{
    const QByteArray name = QFile::encodeName(fileName);
    return exportTable<ExportVCardTableFn>("ExportVCardTable", library, grid, name.constData(), int32_t(name.size()),
                                           uint8_t(columns[0]), uint8_t(columns[1]), uint8_t(columns[2]),
                                           uint8_t(columns[3]));
}

namespace {

// Gathers the module's preview calls.
struct PreviewCollector {
    QList<PreviewTable> tables;
    int maxColumns = 0;

    static void table(void *handle, int32_t number, const char *name, int32_t nameLength, int32_t kind,
                      int32_t rows, int32_t firstColumn, int32_t columns)
    {
        try {
            auto *self = static_cast<PreviewCollector *>(handle);
            PreviewTable t;
            t.number = int(number);
            t.name = name && nameLength > 0 ? Cp1251::decode(name, nameLength) : QString();
            t.kind = int(kind);
            t.rows = std::max<int32_t>(rows, 0);
            t.firstColumn = std::max<int32_t>(firstColumn, 0);
            t.columns = std::max<int32_t>(columns, 0);
            self->tables.append(std::move(t));
        } catch (...) {
        }
    }

    static void cell(void *handle, int32_t row, int32_t col, const char *text, int32_t length)
    {
        try {
            auto *self = static_cast<PreviewCollector *>(handle);
            if (self->tables.isEmpty())
                return;
            PreviewTable &t = self->tables.last();
            const int index = int(col) - t.firstColumn;
            const int width = std::min(t.columns, self->maxColumns);
            if (index < 0 || index >= width || row < 0)
                return;
            if (t.rowNumbers.isEmpty() || t.rowNumbers.last() != int(row)) {
                t.rowNumbers.append(int(row));
                t.cells.append(QStringList(width));
            }
            t.cells.last()[index] = text && length > 0 ? Cp1251::decode(text, length) : QString();
        } catch (...) {
        }
    }
};

} // namespace

PreviewResult PreviewTables(DocbridgeLibrary &library, const QString &fileName, PreviewKind kind, int maxRows,
                            int maxColumns)
{
    PreviewResult result;
    auto preview = library.module().resolve<PreviewTablesFn>("PreviewTables");
    if (!preview) {
        result.error = missingExport("PreviewTables");
        return result;
    }
    PreviewCollector collector;
    collector.maxColumns = std::max(maxColumns, 0);
    const VarnelPreviewSink sink{&collector, &PreviewCollector::table, &PreviewCollector::cell};
    const QByteArray name = QFile::encodeName(fileName);
    VarnelText error{nullptr, 0};
    result.ok = preview(name.constData(), int32_t(name.size()), int32_t(kind), int32_t(std::max(maxRows, 0)),
                        int32_t(collector.maxColumns), &sink, &error)
              != 0;
    if (!result.ok) {
        result.error = takeError(library, error);
        return result;
    }
    if (error.data)
        takeError(library, error);
    result.tables = std::move(collector.tables);
    return result;
}

QString importNotice(const VarnelImportReport &report, int maxEntries)
{
    QStringList lines;
    if (report.rowsSkipped > 0)
        lines << QStringLiteral("- строк, не поместившихся в таблицу (в ней не более %1 записей): %2")
                     .arg(std::max(maxEntries - 1, 0))
                     .arg(report.rowsSkipped);
    if (report.cellsCut > 0)
        lines << QStringLiteral("- ячеек, обрезанных до 100 символов: %1").arg(report.cellsCut);
    if (report.cellsReplaced > 0)
        lines << QStringLiteral("- ячеек, где символы вне кодировки Windows-1251 заменены на \"?\": %1")
                     .arg(report.cellsReplaced);
    if (report.cellsControls > 0)
        lines << QStringLiteral("- ячеек, где переводы строк и табуляции заменены пробелами: %1")
                     .arg(report.cellsControls);
    if (report.columnsLeftOut > 0) {
        const QString titles =
            Cp1251::decode(report.columnsLeftOutTitles, int(qstrnlen(report.columnsLeftOutTitles, sizeof report.columnsLeftOutTitles)));
        lines << QStringLiteral("- столбцов с заголовком, не вошедших в таблицу: %1").arg(report.columnsLeftOut)
                     + (titles.isEmpty() ? QString() : QStringLiteral(" (") + titles + QLatin1Char(')'));
    }
    if (lines.isEmpty())
        return {};
    return QStringLiteral("Таблица импортирована с изменениями:\n\r") + lines.join(QStringLiteral("\n\r"));
}

} // namespace DocbridgeConverters
