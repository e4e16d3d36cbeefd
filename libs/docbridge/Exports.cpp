// The exports of the Docbridge module. Each converter of formats/ adds its
// own export here; the progress window lives in Progress.cpp.
#include "varnel_abi.h"

#include "Converters.h"
#include "Preview.h"
#include "Progress.h"

#include <exception>
#include <new>
#include <string>
#include <type_traits>

namespace {

// A text from the boundary; NULL or a negative length is an empty text.
QByteArrayView bytes(const char *data, int32_t length)
{
    // The view copies nothing, so the caller's memory must stay valid while the view is in use.
    if (!data || length <= 0)
        return {};
    return QByteArrayView(data, length);
}

// Makes a copy of exactly length bytes; the data needs no terminating zero and may contain zeros.
// NULL or a length of 0 or less gives an empty string.
std::string text(const char *data, int32_t length)
{
    if (!data || length <= 0)
        return {};
    return std::string(data, std::size_t(length));
}

// Runs a converter: nothing is thrown through the boundary; a failure
// becomes the result 0 and a message text.
template<typename Work>
uint8_t convert(VarnelText *error, Work &&work)
{
    // Set before the work starts, so that after a success the caller holds a null text, which
    // FreeText accepts.
    if (error)
        *error = VarnelText{nullptr, 0};
    std::string message;
    bool ok = false;
    try {
        ok = work(message);
    } catch (const std::bad_alloc &) {
        // std::bad_alloc derives from std::exception, so this handler has to stand before the next
        // one to be reached.
        message = "Недостаточно памяти для обработки файла";
    } catch (const std::exception &e) {
        message = e.what();
    } catch (...) {
        message = "Внутренняя ошибка модуля Docbridge";
    }
    // Only the result of work decides; a message left behind by a successful run is dropped.
    if (ok)
        return 1;
    // A caller that passes no error gets only the 0. A failure without a message still gets a
    // general text, so the caller does not show an empty one.
    if (error)
        *error = docbridge::messageText(message.empty() ? std::string("Неизвестная ошибка") : message);
    return 0;
}

// Shared body of the three imports. The grid is checked here because importFile takes it by
// reference.
uint8_t importTable(docbridge::ImportKind kind, const char *fileName, int32_t fileNameLength, int32_t *number,
                    int32_t maxEntries, int32_t fields, const VarnelGrid *grid, VarnelImportReport *report,
                    VarnelText *error)
{
    return convert(error, [&](std::string &message) {
        VarnelImportReport local{};
        if (!grid) {
            message = "Таблица для импорта недоступна";
            return false;
        }
        // Without a number the first table is taken. The number is only read, so the caller's
        // variable keeps its value.
        const bool ok = docbridge::importFile(kind, text(fileName, fileNameLength), number ? *number : 1,
                                              maxEntries, fields, *grid, local, message);
        // Copied on failure too, which gives zero counts. When the grid is null or an exception is
        // thrown, this line is not reached and the caller's report keeps its old content.
        if (report)
            *report = local;
        return ok;
    });
}

// Shared body of the exports. As with the imports, a null grid has to be refused before it is
// dereferenced.
uint8_t exportTable(docbridge::ExportKind kind, const char *fileName, int32_t fileNameLength,
                    const docbridge::ExportOptions &options, const VarnelGrid *grid, VarnelText *error)
{
    return convert(error, [&](std::string &message) {
        if (!grid) {
            message = "Таблица для экспорта недоступна";
            return false;
        }
        return docbridge::exportFile(kind, text(fileName, fileNameLength), options, *grid, message);
    });
}

// Any nonzero byte selects a column. The order of the flags is the order of the titles in
// exportFile, and the remaining options keep their defaults.
docbridge::ExportOptions columns(uint8_t fio, uint8_t address, uint8_t tel, uint8_t note)
{
    docbridge::ExportOptions options;
    options.columns[0] = fio != 0;
    options.columns[1] = address != 0;
    options.columns[2] = tel != 0;
    options.columns[3] = note != 0;
    return options;
}

} // namespace

extern "C" {

// Comes first in a progress run: it closes a window that is still open and shows a new one. owner
// is taken as a QWidget pointer or null. Outside the application's thread no window appears, and
// the stage and total calls then do nothing.
VARNEL_EXPORT void SetNameProcess(const char *title, int32_t titleLength, void *owner)
{
    docbridge::progress::open(bytes(title, titleLength), owner);
}

// Changes the label only and leaves the step count running. A text that comes within 30 ms of the
// last paint waits until a later call paints it.
VARNEL_EXPORT void NextProc(const char *stage, int32_t stageLength)
{
    docbridge::progress::setStage(bytes(stage, stageLength));
}

// Restarts the count at 0, so each stage can set its own total. With 300 steps the bar first moves
// at step 3; a total of 0 or less keeps it at 0 percent.
VARNEL_EXPORT void SetProcessValue(int32_t steps)
{
    docbridge::progress::setTotal(steps);
}

// Cheap enough for a loop over records, as painting is limited to once in 30 ms and some
// percentages may therefore not be seen.
VARNEL_EXPORT void Step(void)
{
    docbridge::progress::step();
}

// Deletes the window at once and resets the counter; without an open window it does no harm.
VARNEL_EXPORT void Finish(void)
{
    docbridge::progress::finish();
}

// number picks the sheet, counted from 1. maxEntries includes the grid's blank last row, so 100
// lets in at most 99 records.
VARNEL_EXPORT uint8_t ImportExcelTable(const char *fileName, int32_t fileNameLength, int32_t *number,
                                       int32_t maxEntries, int32_t fields, const VarnelGrid *grid,
                                       VarnelImportReport *report, VarnelText *error)
{
    return importTable(docbridge::ImportKind::Excel, fileName, fileNameLength, number, maxEntries, fields, grid,
                       report, error);
}

// Follows the same contract as the Excel import, with number picking a table of the document.
VARNEL_EXPORT uint8_t ImportWordTable(const char *fileName, int32_t fileNameLength, int32_t *number,
                                      int32_t maxEntries, int32_t fields, const VarnelGrid *grid,
                                      VarnelImportReport *report, VarnelText *error)
{
    return importTable(docbridge::ImportKind::Word, fileName, fileNameLength, number, maxEntries, fields, grid,
                       report, error);
}

// The sheet name is Windows-1251, unlike the file name, which goes into UTF-8 messages. The name's
// extension picks the format.
VARNEL_EXPORT uint8_t ExportExcelTable(const char *fileName, int32_t fileNameLength, const char *sheetName,
                                       int32_t sheetNameLength, uint8_t fio, uint8_t address, uint8_t tel,
                                       uint8_t note, const VarnelGrid *grid, VarnelText *error)
{
    docbridge::ExportOptions options = columns(fio, address, tel, note);
    options.sheetName = text(sheetName, sheetNameLength);
    return exportTable(docbridge::ExportKind::Excel, fileName, fileNameLength, options, grid, error);
}

VARNEL_EXPORT uint8_t ExportWordTable(const char *fileName, int32_t fileNameLength, uint8_t fio, uint8_t address,
                                      uint8_t tel, uint8_t note, const VarnelGrid *grid, VarnelText *error)
{
    return exportTable(docbridge::ExportKind::Word, fileName, fileNameLength, columns(fio, address, tel, note), grid,
                       error);
}

// The separator text counts only with kind 3 and a target that is not .csv.
VARNEL_EXPORT uint8_t ExportTextTable(const char *fileName, int32_t fileNameLength, int32_t separatorKind,
                                      const char *separator, int32_t separatorLength, uint8_t fio, uint8_t address,
                                      uint8_t tel, uint8_t note, const VarnelGrid *grid, VarnelText *error)
{
    docbridge::ExportOptions options = columns(fio, address, tel, note);
    options.separatorKind = separatorKind;
    options.separator = text(separator, separatorLength);
    return exportTable(docbridge::ExportKind::Text, fileName, fileNameLength, options, grid, error);
}

// The output is HTML whatever extension the name has.
VARNEL_EXPORT uint8_t ExportHTMLTable(const char *fileName, int32_t fileNameLength, uint8_t fio, uint8_t address,
                                      uint8_t tel, uint8_t note, const VarnelGrid *grid, VarnelText *error)
{
    return exportTable(docbridge::ExportKind::Html, fileName, fileNameLength, columns(fio, address, tel, note), grid,
                       error);
}

// Takes number like the other imports, but importFile replaces it with 1.
VARNEL_EXPORT uint8_t ImportVCardTable(const char *fileName, int32_t fileNameLength, int32_t *number,
                                       int32_t maxEntries, int32_t fields, const VarnelGrid *grid,
                                       VarnelImportReport *report, VarnelText *error)
{
    return importTable(docbridge::ImportKind::VCard, fileName, fileNameLength, number, maxEntries, fields, grid,
                       report, error);
}

// The chosen columns also tell the writer which field each cell belongs to.
VARNEL_EXPORT uint8_t ExportVCardTable(const char *fileName, int32_t fileNameLength, uint8_t fio, uint8_t address,
                                       uint8_t tel, uint8_t note, const VarnelGrid *grid, VarnelText *error)
{
    return exportTable(docbridge::ExportKind::VCard, fileName, fileNameLength, columns(fio, address, tel, note), grid,
                       error);
}

// The sink is called during this call, before the result is known. After a 0 it may already hold
// some sheets, which the caller has to discard or mark as incomplete.
VARNEL_EXPORT uint8_t PreviewTables(const char *fileName, int32_t fileNameLength, int32_t kind, int32_t maxRows,
                                    int32_t maxColumns, const VarnelPreviewSink *sink, VarnelText *error)
{
    return convert(error, [&](std::string &message) {
        if (!sink) {
            message = "Нет получателя для просмотра";
            return false;
        }
        return docbridge::previewFile(kind, text(fileName, fileNameLength), maxRows, maxColumns, *sink, message);
    });
}

// The structure comes by value, so the caller's copy still has the old pointer afterwards and must
// not be passed again.
VARNEL_EXPORT void FreeText(VarnelText text)
{
    docbridge::freeText(text);
}

} // extern "C"

// The boundary header names each export's type; keep the definitions in step.
static_assert(std::is_same_v<decltype(&SetNameProcess), SetNameProcessFn>);
// Names with C linkage carry no parameter types, so the linker could not notice a definition that
// differs from the type callers use.
static_assert(std::is_same_v<decltype(&NextProc), NextProcFn>);
static_assert(std::is_same_v<decltype(&SetProcessValue), SetProcessValueFn>);
static_assert(std::is_same_v<decltype(&Step), StepFn>);
static_assert(std::is_same_v<decltype(&Finish), FinishFn>);
static_assert(std::is_same_v<decltype(&ImportExcelTable), ImportExcelTableFn>);
static_assert(std::is_same_v<decltype(&ImportWordTable), ImportWordTableFn>);
static_assert(std::is_same_v<decltype(&ExportExcelTable), ExportExcelTableFn>);
static_assert(std::is_same_v<decltype(&ExportWordTable), ExportWordTableFn>);
static_assert(std::is_same_v<decltype(&ExportTextTable), ExportTextTableFn>);
static_assert(std::is_same_v<decltype(&ExportHTMLTable), ExportHTMLTableFn>);
static_assert(std::is_same_v<decltype(&ImportVCardTable), ImportVCardTableFn>);
static_assert(std::is_same_v<decltype(&ExportVCardTable), ExportVCardTableFn>);
static_assert(std::is_same_v<decltype(&PreviewTables), PreviewTablesFn>);
static_assert(std::is_same_v<decltype(&FreeText), FreeTextFn>);
