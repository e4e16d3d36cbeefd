#include "Harness.h"

#include "CsvReader.h"
#include "DocReader.h"
#include "DocxReader.h"
#include "HtmlReader.h"
#include "Import.h"
#include "OdsReader.h"
#include "OdtReader.h"
#include "Ole2.h"
#include "Open.h"
#include "RtfReader.h"
#include "VCardReader.h"
#include "XlsReader.h"
#include "XlsxReader.h"
#include "Zip.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace fuzzharness {

namespace {

constexpr TargetName kTargets[] = {
    {Target::Xls, "xls"},   {Target::Word, "word"}, {Target::Rtf, "rtf"},   {Target::Xlsx, "xlsx"},
    {Target::Docx, "docx"}, {Target::Ods, "ods"},   {Target::Odt, "odt"},   {Target::Html, "html"},
    {Target::Csv, "csv"},   {Target::VCard, "vcard"}, {Target::Open, "open"},
};

constexpr int kMaxTables = 16;

using docbridge::Bytes;

// Counts what a read gives and keeps nothing, as the preview keeps only
// what it shows. A sink whose readers give repeated cells as one block and
// ask how much text it takes gets block() and textLimit() too; where the
// readers do not ask, they are plain members (hence no `override` here).
class CountingSink final : public docbridge::CellSink
{
public:
    void cell(std::uint32_t, std::uint32_t, std::u16string_view text) // NOLINT(modernize-use-override)
    {
        ++cells;
        touch(text);
    }
    void block(std::uint32_t, std::uint32_t, std::uint32_t rows, std::uint32_t cols, std::u16string_view text)
    {
        cells += (long long)rows * cols;
        touch(text);
    }
    std::size_t textLimit() const { return 256; }
    long long cells = 0;
    unsigned sum = 0;

private:
    // Reads the text, so that a view into freed or foreign memory is seen.
    void touch(std::u16string_view text)
    {
        for (char16_t c : text)
            sum += c;
    }
};

void readAll(docbridge::TableSource *source, docbridge::SourceKind kind, RunCount &count)
{
    if (!source)
        return;
    const int tables = std::min(source->count(), kMaxTables);
    count.tables += tables;
    for (int n = 1; n <= tables; ++n) {
        (void)source->info(n);
        CountingSink sink;
        std::string error;
        source->read(n, sink, error);
        count.cells += sink.cells;
        docbridge::ImportResult result;
        docbridge::importTable(*source, kind, n, 4999, 4, result, error);
        if (result.records.size() > 4999)
            __builtin_trap(); // more records than the table takes
    }
}

// ---- packages around one part -------------------------------------------

std::string text(const std::uint8_t *data, std::size_t size)
{
    return std::string(reinterpret_cast<const char *>(data), size);
}

std::string pack(std::vector<std::pair<std::string, std::string>> parts)
{
    // Stored, not deflated: the input reaches the XML reader as it is, and
    // packing costs no time per run.
    docbridge::ZipWriter writer;
    std::string error, out;
    for (auto &[name, data] : parts)
        if (!writer.add(name, std::move(data), false, error))
            throw std::runtime_error(error);
    if (!writer.finish(out, error))
        throw std::runtime_error(error);
    return out;
}

constexpr const char *kSheetNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char *kRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char *kOfficeRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string xlsxDefault(int part)
{
    const std::string head = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
    switch (part) {
    case XlsxSheet:
        return head + "<worksheet xmlns=\"" + kSheetNs + "\"><sheetData>"
             + R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>Адрес</t></is></c>)"
             + R"(<c r="C1" s="1"><v>45123.25</v></c><c r="D1" t="b"><v>1</v></c></row>)"
             + R"(<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" t="str"><f>A1</f><v>x</v></c>)"
             + R"(<c r="C2" s="2"><v>0.5</v></c><c r="D2" t="e"><v>#DIV/0!</v></c></row>)"
             + R"(</sheetData><mergeCells count="1"><mergeCell ref="A3:B4"/></mergeCells></worksheet>)";
    case XlsxSharedStrings:
        return head + "<sst xmlns=\"" + kSheetNs + "\" count=\"2\" uniqueCount=\"2\">"
             + R"(<si><t>Ф.И.О.</t></si><si><r><t>Иванов</t></r><r><t xml:space="preserve"> И._x000D_</t></r></si></sst>)";
    case XlsxStyles:
        return head + "<styleSheet xmlns=\"" + kSheetNs + "\">"
             + R"(<numFmts count="2"><numFmt numFmtId="164" formatCode="dd\.mm\.yyyy\ hh:mm"/>)"
             + R"(<numFmt numFmtId="165" formatCode="0.00%;[Red]\-0.00%"/></numFmts>)"
             + R"(<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="164" applyNumberFormat="1"/>)"
             + R"(<xf numFmtId="165" applyNumberFormat="1"/></cellXfs></styleSheet>)";
    default:
        return head + "<workbook xmlns=\"" + kSheetNs + "\" xmlns:r=\"" + kOfficeRel + "\">"
             + R"(<workbookPr date1904="false"/><sheets><sheet name="Лист1" sheetId="1" r:id="rId1"/>)"
             + R"(</sheets></workbook>)";
    }
}

std::string xlsxPackage(const std::uint8_t *data, std::size_t size)
{
    std::array<std::string, XlsxPartCount> parts;
    for (int p = 0; p < XlsxPartCount; ++p)
        parts[std::size_t(p)] = xlsxDefault(p);
    if (size > 0)
        parts[data[0] % XlsxPartCount] = text(data + 1, size - 1);
    const std::string rel = std::string(kOfficeRel) + "/";
    return pack({
        {"[Content_Types].xml",
         R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
         R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
         R"(<Default Extension="xml" ContentType="application/xml"/>)"
         R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
         R"(</Types>)"},
        {"_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" + std::string(kRelNs)
                            + "\"><Relationship Id=\"rId1\" Type=\"" + rel
                            + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", parts[XlsxWorkbook]},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" + std::string(kRelNs) + "\">"
             + "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
             + "<Relationship Id=\"rId2\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/>"
             + "<Relationship Id=\"rId3\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
             + "</Relationships>"},
        {"xl/worksheets/sheet1.xml", parts[XlsxSheet]},
        {"xl/styles.xml", parts[XlsxStyles]},
        {"xl/sharedStrings.xml", parts[XlsxSharedStrings]},
    });
}

std::string docxPackage(const std::uint8_t *data, std::size_t size)
{
    return pack({
        {"[Content_Types].xml",
         R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
         R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
         R"(<Default Extension="xml" ContentType="application/xml"/>)"
         R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
         R"(</Types>)"},
        {"_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"" + std::string(kRelNs)
                            + "\"><Relationship Id=\"rId1\" Type=\"" + kOfficeRel
                            + "/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
        {"word/document.xml", text(data, size)},
    });
}

std::string odfPackage(const char *mimetype, const std::uint8_t *data, std::size_t size)
{
    return pack({
        {"mimetype", mimetype},
        {"META-INF/manifest.xml",
         std::string(R"(<?xml version="1.0" encoding="UTF-8"?><manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">)")
             + "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"" + mimetype + "\"/>"
             + R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/></manifest:manifest>)"},
        {"content.xml", text(data, size)},
    });
}

constexpr const char *kOdsType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr const char *kOdtType = "application/vnd.oasis.opendocument.text";

Bytes bytesOf(const std::string &s) { return Bytes(reinterpret_cast<const std::uint8_t *>(s.data()), s.size()); }

RunCount runPackage(std::unique_ptr<docbridge::TableSource> (*open)(Bytes, std::string &), const std::string &package,
                    docbridge::SourceKind kind)
{
    RunCount count;
    std::string error;
    auto source = open(bytesOf(package), error);
    readAll(source.get(), kind, count);
    return count;
}

RunCount runOnce(Target target, const std::uint8_t *data, std::size_t size)
{
    using docbridge::SourceKind;
    const Bytes file(data, size);
    RunCount count;
    std::string error;
    switch (target) {
    case Target::Xls: {
        auto source = docbridge::openXlsStream(std::vector<std::uint8_t>(data, data + size), error);
        readAll(source.get(), SourceKind::Spreadsheet, count);
        return count;
    }
    case Target::Word: {
        std::uint32_t length = 0;
        if (size >= 4)
            length = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 | std::uint32_t(data[2]) << 16
                   | std::uint32_t(data[3]) << 24;
        const std::size_t rest = size >= 4 ? size - 4 : 0;
        const std::size_t wordLength = std::min<std::size_t>(length, rest);
        const std::uint8_t *word = data + (size >= 4 ? 4 : size);
        const std::vector<std::uint8_t> wordDocument(word, word + wordLength);
        const std::vector<std::uint8_t> table(word + wordLength, word + rest);
        auto source = docbridge::openWordStreams(wordDocument, table, error);
        readAll(source.get(), SourceKind::Document, count);
        return count;
    }
    case Target::Rtf: {
        auto source = docbridge::openRtf(file, error);
        readAll(source.get(), SourceKind::Document, count);
        return count;
    }
    case Target::Xlsx: return runPackage(docbridge::openXlsx, xlsxPackage(data, size), SourceKind::Spreadsheet);
    case Target::Docx: return runPackage(docbridge::openDocx, docxPackage(data, size), SourceKind::Document);
    case Target::Ods: return runPackage(docbridge::openOds, odfPackage(kOdsType, data, size), SourceKind::Spreadsheet);
    case Target::Odt: return runPackage(docbridge::openOdt, odfPackage(kOdtType, data, size), SourceKind::Document);
    case Target::Html: {
        auto source = docbridge::openHtml(file, error);
        readAll(source.get(), SourceKind::Document, count);
        return count;
    }
    case Target::Csv: {
        auto source = docbridge::openCsv(file, error);
        readAll(source.get(), SourceKind::Spreadsheet, count);
        return count;
    }
    case Target::VCard: {
        auto source = docbridge::openVCard(file, error);
        readAll(source.get(), SourceKind::Spreadsheet, count);
        return count;
    }
    case Target::Open: {
        (void)docbridge::sniff(file);
        // Each import asks for the file: the one it suits reads it, the
        // others refuse it with what it is.
        auto sheet = docbridge::openSpreadsheet(file, error);
        readAll(sheet.get(), SourceKind::Spreadsheet, count);
        sheet.reset();
        auto document = docbridge::openDocument(file, error);
        readAll(document.get(), SourceKind::Document, count);
        document.reset();
        auto cards = docbridge::openCards(file, error);
        readAll(cards.get(), SourceKind::Spreadsheet, count);
        return count;
    }
    }
    return count;
}

// ---- seeds ----------------------------------------------------------------

Input toInput(const std::string &s) { return Input(s.begin(), s.end()); }

std::unique_ptr<docbridge::ZipPackage> packageOf(std::span<const std::uint8_t> file)
{
    std::string error;
    return docbridge::ZipPackage::open(file, error);
}

void addPart(std::vector<Seed> &seeds, docbridge::ZipPackage &zip, const std::string &name, int selector = -1)
{
    std::string data, error;
    if (!zip.has(name) || !zip.read(name, data, error))
        return;
    Input bytes;
    if (selector >= 0)
        bytes.push_back(std::uint8_t(selector));
    bytes.insert(bytes.end(), data.begin(), data.end());
    seeds.push_back({name.substr(name.rfind('/') + 1), std::move(bytes)});
}

} // namespace

std::span<const TargetName> targets() { return kTargets; }

const char *nameOf(Target target)
{
    for (const TargetName &t : kTargets)
        if (t.target == target)
            return t.name;
    return "?";
}

std::optional<Target> targetNamed(std::string_view name)
{
    for (const TargetName &t : kTargets)
        if (name == t.name)
            return t.target;
    return std::nullopt;
}

Input packWordStreams(std::span<const std::uint8_t> wordDocument, std::span<const std::uint8_t> table)
{
    Input out(4 + wordDocument.size() + table.size());
    const auto n = std::uint32_t(wordDocument.size());
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = std::uint8_t(n >> (8 * i));
    std::copy(wordDocument.begin(), wordDocument.end(), out.begin() + 4);
    std::copy(table.begin(), table.end(), out.begin() + 4 + std::ptrdiff_t(wordDocument.size()));
    return out;
}

RunCount run(Target target, const std::uint8_t *data, std::size_t size)
{
    try {
        return runOnce(target, data, size);
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &) {
        return {};
    }
}

std::vector<Seed> seedsFrom(Target target, std::span<const std::uint8_t> file)
{
    using docbridge::FileKind;
    std::vector<Seed> seeds;
    const FileKind kind = docbridge::sniff(file);
    switch (target) {
    case Target::Open: seeds.push_back({"", Input(file.begin(), file.end())}); break;
    case Target::Rtf:
        if (kind == FileKind::Rtf)
            seeds.push_back({"", Input(file.begin(), file.end())});
        break;
    case Target::Html:
        if (kind == FileKind::Html)
            seeds.push_back({"", Input(file.begin(), file.end())});
        break;
    case Target::Csv:
        if (kind == FileKind::Text)
            seeds.push_back({"", Input(file.begin(), file.end())});
        break;
    case Target::VCard:
        if (kind == FileKind::VCard)
            seeds.push_back({"", Input(file.begin(), file.end())});
        break;
    case Target::Xls:
    case Target::Word: {
        if (kind != FileKind::Ole2)
            break;
        std::string error;
        auto ole = docbridge::Ole2File::open(file, error);
        if (!ole)
            break;
        std::vector<std::uint8_t> stream;
        if (target == Target::Xls) {
            for (const char *name : {"Workbook", "Book"})
                if (ole->has(name) && ole->read(name, stream, error)) {
                    seeds.push_back({name, std::move(stream)});
                    break;
                }
            break;
        }
        if (!ole->has("WordDocument") || !ole->read("WordDocument", stream, error))
            break;
        // The FIB says which table stream is the document's.
        const bool one = stream.size() > 0x0B && (stream[0x0B] & 0x02);
        std::vector<std::uint8_t> table;
        const char *name = one ? "1Table" : "0Table";
        if (ole->has(name))
            ole->read(name, table, error);
        seeds.push_back({"streams", packWordStreams(stream, table)});
        break;
    }
    case Target::Xlsx:
        if (kind == FileKind::Xlsx)
            if (auto zip = packageOf(file)) {
                for (int n = 1; n <= 8; ++n)
                    addPart(seeds, *zip, "xl/worksheets/sheet" + std::to_string(n) + ".xml", XlsxSheet);
                addPart(seeds, *zip, "xl/sharedStrings.xml", XlsxSharedStrings);
                addPart(seeds, *zip, "xl/styles.xml", XlsxStyles);
                addPart(seeds, *zip, "xl/workbook.xml", XlsxWorkbook);
            }
        break;
    case Target::Docx:
        if (kind == FileKind::Docx)
            if (auto zip = packageOf(file))
                addPart(seeds, *zip, "word/document.xml");
        break;
    case Target::Ods:
    case Target::Odt:
        if (kind == (target == Target::Ods ? FileKind::Ods : FileKind::Odt))
            if (auto zip = packageOf(file))
                addPart(seeds, *zip, "content.xml");
        break;
    }
    return seeds;
}

} // namespace fuzzharness
