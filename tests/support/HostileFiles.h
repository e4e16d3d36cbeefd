// Files made to cost a reader far more than their size: a cell repeated
// over a whole sheet, a shared string referenced by every cell, a run of
// spaces of many megabytes, a package part that inflates a thousandfold,
// and numbers out of range patched into sound Word and Excel files. The
// tests and the benchmarks build them the same way.
#pragma once

#include "Zip.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace hostile {

inline const char *kOdsHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\"><office:body>";
inline const char *kOdsTail = "</office:body></office:document-content>";

// An ODF package: its mimetype stored first, then content.xml.
inline std::string odfPackage(const std::string &mimetype, const std::string &content)
{
    docbridge::ZipWriter zip;
    std::string error, out;
    zip.add("mimetype", mimetype, false, error);
    zip.add("content.xml", content, true, error);
    zip.finish(out, error);
    return out;
}

// `chars` characters built from <text:s text:c="1000"/>.
inline std::string longOdfText(std::size_t chars)
{
    std::string p = "x";
    for (std::size_t n = 1; n < chars; n += 1000)
        p += "<text:s text:c=\"" + std::to_string(std::min<std::size_t>(1000, chars - n)) + "\"/>";
    return p;
}

// One long cell repeated over `cols` columns of `rows` repeated rows, in
// `rowBlocks` rows of their own.
inline std::string odsRepeatedLongCell(std::size_t chars = 32767, int cols = 16384, int rows = 16, int rowBlocks = 1)
{
    std::string body = std::string(kOdsHead) + "<office:spreadsheet><table:table table:name=\"Лист1\">";
    for (int b = 0; b < rowBlocks; ++b)
        body += "<table:table-row table:number-rows-repeated=\"" + std::to_string(rows)
              + "\"><table:table-cell table:number-columns-repeated=\"" + std::to_string(cols)
              + "\" office:value-type=\"string\"><text:p>" + longOdfText(chars)
              + "</text:p></table:table-cell></table:table-row>";
    body += "</table:table></office:spreadsheet>" + std::string(kOdsTail);
    return odfPackage("application/vnd.oasis.opendocument.spreadsheet", body);
}

// A document table whose one cell holds `spaces` spaces between two
// letters, written as <text:s text:c="1000"/> runs.
inline std::string odtSpaceRun(std::size_t spaces = std::size_t(16) << 20)
{
    std::string cell = "а";
    for (std::size_t n = 0; n < spaces; n += 1000)
        cell += "<text:s text:c=\"" + std::to_string(std::min<std::size_t>(1000, spaces - n)) + "\"/>";
    cell += "б";
    const std::string body = std::string(kOdsHead)
                           + "<office:text><table:table><table:table-row><table:table-cell><text:p>" + cell
                           + "</text:p></table:table-cell><table:table-cell><text:p>второй</text:p>"
                             "</table:table-cell></table:table-row></table:table></office:text>"
                           + kOdsTail;
    return odfPackage("application/vnd.oasis.opendocument.text", body);
}

// `chars` pseudo-random Latin letters, the same in every run.
inline std::string mixedLetters(std::size_t chars)
{
    std::string s(chars, ' ');
    std::uint32_t state = 1;
    for (char &c : s) {
        state = state * 1103515245u + 12345u;
        c = char('a' + (state >> 16) % 26);
    }
    return s;
}

// A spreadsheet column's letters: 0 is "A", 26 is "AA".
inline std::string columnName(int col)
{
    std::string name;
    for (++col; col > 0; col = (col - 1) / 26)
        name.insert(name.begin(), char('A' + (col - 1) % 26));
    return name;
}

// A workbook of `cells` cells, `cols` a row, that all show shared string 0
// of `chars` characters. Plain: rows and cells without numbers and a
// string of one letter, which compress a thousandfold; numbered: rows and
// cells numbered as office programs write them and a string of mixed
// letters, which compress no more than real workbooks do.
inline std::string xlsxSharedStringAmplified(int cells = 40000, int cols = 4, std::size_t chars = 32767,
                                             bool numbered = false)
{
    docbridge::ZipWriter zip;
    std::string error, out;
    zip.add("[Content_Types].xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Override "
            "PartName=\"/xl/workbook.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>",
            true, error);
    zip.add("_rels/.rels",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"xl/workbook.xml\"/></Relationships>",
            true, error);
    zip.add("xl/workbook.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet "
            "name=\"Лист1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>",
            true, error);
    zip.add("xl/_rels/workbook.xml.rels",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
            "Target=\"sharedStrings.xml\"/></Relationships>",
            true, error);
    zip.add("xl/sharedStrings.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"1\" uniqueCount=\"1\"><si><t>"
                + (numbered ? mixedLetters(chars) : std::string(chars, 'w')) + "</t></si></sst>",
            true, error);
    std::string sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int c = 0; c < cells; ++c) {
        const std::string row = std::to_string(c / cols + 1);
        if (c % cols == 0)
            sheet += std::string(c ? "</row>" : "") + (numbered ? "<row r=\"" + row + "\">" : "<row>");
        if (numbered)
            sheet += "<c r=\"" + columnName(c % cols) + row + "\" t=\"s\"><v>0</v></c>";
        else
            sheet += "<c t=\"s\"><v>0</v></c>";
    }
    sheet += "</row></sheetData></worksheet>";
    zip.add("xl/worksheets/sheet1.xml", sheet, true, error);
    zip.finish(out, error);
    return out;
}

namespace detail {

inline void put16(std::string &s, std::uint16_t v)
{
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}
inline void put32(std::string &s, std::uint32_t v)
{
    put16(s, std::uint16_t(v & 0xFFFF));
    put16(s, std::uint16_t(v >> 16));
}

// Raw deflate of `in` ending with a full flush (or the stream's end), so
// that pieces made one by one can be laid end to end.
inline std::string deflatePiece(z_stream &z, const std::string &in, int flush)
{
    std::string out(in.size() + 1024, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, flush);
    out.resize(out.size() - z.avail_out);
    return out;
}

} // namespace detail

// A zip package whose content.xml is `prefix`, `megabytes` MB of spaces
// and `suffix`, deflated a thousandfold; declaredHonestly false: its
// headers claim the part is no larger than its compressed bytes.
inline std::string zipBomb(const std::string &mimetype, const std::string &prefix, const std::string &suffix,
                           std::uint32_t megabytes = 1024, bool declaredHonestly = true)
{
    using namespace detail;
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    const std::string spaces(std::size_t(1) << 20, ' ');
    const std::string head = deflatePiece(z, prefix, Z_FULL_FLUSH);
    const std::string unit = deflatePiece(z, spaces, Z_FULL_FLUSH);
    const std::string unit2 = deflatePiece(z, spaces, Z_FULL_FLUSH);
    const std::string tail = deflatePiece(z, suffix, Z_FINISH);
    deflateEnd(&z);
    std::string data = head + unit + unit2;
    for (std::uint32_t k = 2; k < megabytes; ++k)
        data += unit2;
    data += tail;
    // The CRC of the spaces, doubled up to the count.
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>(prefix.data()), uInt(prefix.size()));
    const uLong unitCrc = crc32(0, reinterpret_cast<const Bytef *>(spaces.data()), uInt(spaces.size()));
    for (std::uint32_t k = 0; k < megabytes; ++k)
        crc = crc32_combine(crc, unitCrc, z_off_t(spaces.size()));
    crc = crc32_combine(crc, crc32(0, reinterpret_cast<const Bytef *>(suffix.data()), uInt(suffix.size())),
                        z_off_t(suffix.size()));
    const std::uint64_t inflated = prefix.size() + (std::uint64_t(megabytes) << 20) + suffix.size();
    const std::uint32_t declared = declaredHonestly ? std::uint32_t(inflated) : std::uint32_t(data.size());

    struct Entry {
        std::string name;
        std::uint16_t method;
        std::uint32_t crc, compressed, size, offset;
    };
    std::string out;
    std::vector<Entry> entries;
    auto local = [&](const Entry &e, const std::string &bytes) {
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, e.method);
        put16(out, 0);
        put16(out, 0x21);
        put32(out, e.crc);
        put32(out, e.compressed);
        put32(out, e.size);
        put16(out, std::uint16_t(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += bytes;
    };
    const uLong mimeCrc = crc32(0, reinterpret_cast<const Bytef *>(mimetype.data()), uInt(mimetype.size()));
    entries.push_back({"mimetype", 0, std::uint32_t(mimeCrc), std::uint32_t(mimetype.size()),
                       std::uint32_t(mimetype.size()), 0});
    local(entries.back(), mimetype);
    entries.push_back({"content.xml", 8, std::uint32_t(crc), std::uint32_t(data.size()), declared,
                       std::uint32_t(out.size())});
    local(entries.back(), data);
    const std::uint32_t directory = std::uint32_t(out.size());
    for (const Entry &e : entries) {
        put32(out, 0x02014b50);
        put16(out, 20);
        put16(out, 20);
        put16(out, 0);
        put16(out, e.method);
        put16(out, 0);
        put16(out, 0x21);
        put32(out, e.crc);
        put32(out, e.compressed);
        put32(out, e.size);
        put16(out, std::uint16_t(e.name.size()));
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
        put32(out, 0);
        put32(out, e.offset);
        out += e.name;
    }
    const std::uint32_t directorySize = std::uint32_t(out.size()) - directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, std::uint16_t(entries.size()));
    put16(out, std::uint16_t(entries.size()));
    put32(out, directorySize);
    put32(out, directory);
    put16(out, 0);
    return out;
}

// An .ods whose content.xml inflates from about a megabyte to a gigabyte.
inline std::string odsZipBomb(std::uint32_t megabytes = 1024, bool declaredHonestly = true)
{
    return zipBomb("application/vnd.oasis.opendocument.spreadsheet",
                   std::string(kOdsHead) + "<office:spreadsheet><table:table table:name=\"Лист1\">",
                   "</table:table></office:spreadsheet>" + std::string(kOdsTail), megabytes, declaredHonestly);
}

// The start of the first stream of an OLE2 file whose first bytes are
// `magic` (a stream of 4,096 bytes or more starts on a sector boundary).
inline std::size_t streamAt(const std::string &file, const std::string &magic)
{
    for (std::size_t at = 512; at + magic.size() <= file.size(); at += 512)
        if (file.compare(at, magic.size(), magic) == 0)
            return at;
    return std::string::npos;
}

inline void patch32(std::string &file, std::size_t at, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        file[at + std::size_t(k)] = char((v >> (8 * k)) & 0xFF);
}

} // namespace hostile
