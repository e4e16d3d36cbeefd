/*
 * Writes an export table as an .xlsx book through libxlsxwriter and returns the file's bytes. The
 * library writes to disk, so the book is made in a temporary folder, closed and then read back
 * into memory. utf8Cell() converts each cell into one shared buffer just before it is written. The
 * first write error stops the loops, but the book is still closed.
 */
#include "XlsxWriter.h"

#include "Codepage.h"
#include "PackageParts.h"
#include "XlsWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace docbridge {

namespace {

// Windows-1251 text as the NUL-terminated UTF-8 libxlsxwriter takes;
// control characters other than tab and line feed become spaces.
const char *utf8Cell(std::string_view cp1251, std::string &buffer)
{
    // The returned pointer belongs to buffer and lasts only until the next call with the same
    // buffer. A zero byte in the text becomes a space like other control characters, so it cannot
    // cut the string short.
    buffer.clear();
    for (char ch : cp1251) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            buffer.push_back(c < 0x20 && c != '\t' && c != '\n' ? ' ' : char(c));
            continue;
        }
        const char16_t u = cp1251ToUnicode(c);
        // Two bytes reach up to U+07FF, which covers Cyrillic: U+0410 becomes D0 90. Signs such as
        // U+2116 need three: E2 84 96. One char16_t never needs four.
        if (u < 0x800) {
            buffer.push_back(char(0xC0 | (u >> 6)));
            buffer.push_back(char(0x80 | (u & 0x3F)));
        } else {
            buffer.push_back(char(0xE0 | (u >> 12)));
            buffer.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            buffer.push_back(char(0x80 | (u & 0x3F)));
        }
    }
    return buffer.c_str();
}

} // namespace

bool writeXlsx(const ExportTable &table, std::u16string_view sheetName, std::string &file, std::string &error)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        error = "Не удаётся создать временную папку для книги .xlsx: " + dir.errorString().toStdString();
        return false;
    }
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("book.xlsx")));
    const QByteArray tmp = QFile::encodeName(dir.path());
    lxw_workbook_options options{};
    // In this mode a row is flushed when a later one begins, so cells must be written in row
    // order: the title first, then the data from top to bottom.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *book = workbook_new_opt(path.constData(), &options);
    if (!book) {
        error = "Не удаётся создать книгу .xlsx";
        return false;
    }
    const std::string name = utf16ToUtf8(validSheetName(sheetName));
    lxw_worksheet *sheet = workbook_add_worksheet(book, name.c_str());
    // The library returns null for a name it doesn't accept; a fixed name is then tried.
    if (!sheet)
        sheet = workbook_add_worksheet(book, "Лист1");
    lxw_format *text = workbook_add_format(book);
    format_set_num_format(text, "@");
    lxw_format *title = workbook_add_format(book);
    format_set_num_format(title, "@");
    format_set_bold(title);

    const std::size_t cols = table.columns();
    // Widths in characters, by the longest text of each column.
    const std::vector<unsigned> widths = columnWidths(table, unsigned(cols) * 30, 10);
    for (std::size_t c = 0; c < cols; ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::min(widths[c], 60u), text);
    worksheet_freeze_panes(sheet, 1, 0);
    worksheet_repeat_rows(sheet, 0, 0);

    std::string buffer;
    lxw_error failed = LXW_NO_ERROR;
    for (std::size_t c = 0; c < cols && !failed; ++c)
        failed = worksheet_write_string(sheet, 0, lxw_col_t(c), utf8Cell(table.titles[c], buffer), title);
    for (std::size_t r = 0; r < table.rows() && !failed; ++r)
        for (std::size_t c = 0; c < cols && !failed; ++c) {
            const std::string_view cell = table.cell(r, c);
            if (!cell.empty())
                failed = worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), utf8Cell(cell, buffer), text);
        }
    // Closing assembles the file and also frees the book, so it happens after a failed write too
    // and must come before the file is read back. A write error takes precedence over a closing
    // error in the message.
    const lxw_error closed = workbook_close(book);
    if (failed || closed) {
        error = std::string("Не удаётся записать книгу .xlsx: ") + lxw_strerror(failed ? failed : closed);
        return false;
    }
    QFile written(QFile::decodeName(path));
    if (!written.open(QIODevice::ReadOnly)) {
        error = "Не удаётся прочитать записанную книгу .xlsx: " + written.errorString().toStdString();
        return false;
    }
    const QByteArray bytes = written.readAll();
    // The output is assigned only on success. The temporary folder is removed when dir goes out of
    // scope, on each return path.
    file.assign(bytes.constData(), std::size_t(bytes.size()));
    return true;
}

} // namespace docbridge
