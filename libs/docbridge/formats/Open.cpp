#include "Open.h"

#include "CsvReader.h"
#include "DocReader.h"
#include "DocxReader.h"
#include "HtmlReader.h"
#include "Messages.h"
#include "OdsReader.h"
#include "OdtReader.h"
#include "Ole2.h"
#include "RtfReader.h"
#include "TextDecoding.h"
#include "VCardReader.h"
#include "XlsReader.h"
#include "XlsxReader.h"
#include "Zip.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace docbridge {

namespace {

std::string_view view(Bytes b, std::size_t max)
{
    return std::string_view(reinterpret_cast<const char *>(b.data()), std::min(b.size(), max));
}

bool startsWith(Bytes b, std::string_view prefix)
{
    // The size test comes first, so memcmp never reads past a short file.
    return b.size() >= prefix.size() && std::memcmp(b.data(), prefix.data(), prefix.size()) == 0;
}

// Changes ASCII letters only, whatever the locale; the bytes of UTF-8 or 8-bit text stay as they
// are.
std::string lower(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return out;
}

FileKind zipKind(Bytes file)
{
    // The names of a package's parts sit in its local headers in clear text;
    // an ODF package starts with an uncompressed "mimetype" part.
    const std::string_view head = view(file, 4096);
    if (head.find("mimetypeapplication/vnd.oasis.opendocument.spreadsheet") != std::string_view::npos)
        return FileKind::Ods;
    if (head.find("mimetypeapplication/vnd.oasis.opendocument.text") != std::string_view::npos)
        return FileKind::Odt;
    if (head.find("mimetype") != std::string_view::npos) {
        // A compressed "mimetype" part, as some programs write it.
        std::string error, mimetype;
        auto package = ZipPackage::open(file, error);
        if (package && package->has("mimetype") && package->read("mimetype", mimetype, error)) {
            while (!mimetype.empty() && (mimetype.back() == '\n' || mimetype.back() == '\r' || mimetype.back() == ' '))
                mimetype.pop_back();
            if (mimetype == "application/vnd.oasis.opendocument.spreadsheet")
                return FileKind::Ods;
            if (mimetype == "application/vnd.oasis.opendocument.text")
                return FileKind::Odt;
        }
    }
    const std::string_view all = view(file, file.size());
    if (all.find("xl/workbook.xml") != std::string_view::npos || all.find("xl/_rels") != std::string_view::npos)
        return FileKind::Xlsx;
    if (all.find("word/document.xml") != std::string_view::npos || all.find("word/_rels") != std::string_view::npos)
        return FileKind::Docx;
    return FileKind::Zip;
}

// Looks at the first 4096 bytes only. Bytes from 0x80 up pass, so text in UTF-8 or an 8-bit code
// page is accepted, while a zero byte or another control character rules the file out.
bool looksLikeText(Bytes file)
{
    const std::size_t n = std::min<std::size_t>(file.size(), 4096);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = file[i];
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f')
            return false;
    }
    return true;
}

// What a file is, as a refusal names it.
const char *what(FileKind kind)
{
    switch (kind) {
    case FileKind::Xlsx: return "книга Excel 2007 и новее (.xlsx)";
    case FileKind::Ods: return "таблица OpenDocument (.ods)";
    case FileKind::Docx: return "документ Word 2007 и новее (.docx)";
    case FileKind::Odt: return "текстовый документ OpenDocument (.odt)";
    case FileKind::Rtf: return "документ RTF";
    case FileKind::Html: return "веб-страница (HTML)";
    case FileKind::Text: return "текстовый файл (CSV)";
    case FileKind::VCard: return "файл визитных карточек vCard";
    case FileKind::Zip: return "ZIP-архив";
    case FileKind::Xml: return "XML-файл";
    case FileKind::Pdf: return "документ PDF";
    default: return "файл неизвестного формата";
    }
}

// "её" for a book, a table or a page, "его" for the rest.
const char *it(FileKind kind)
{
    return kind == FileKind::Xlsx || kind == FileKind::Ods || kind == FileKind::Html ? "её" : "его";
}

enum class Want { Spreadsheet, Document, Cards };

// Builds the message in two stages. The switch returns at once for kinds with a fixed text or with
// another import that reads them; a `break` leads to the advice below on what to save the file as.
// A PDF given to the document import ends as "Это документ PDF, а не документ Word. " plus the
// Word and Writer advice.
std::string refusal(FileKind kind, Want want)
{
    switch (kind) {
    case FileKind::Empty: return "Файл пуст";
    case FileKind::OldExcel:
        return "Это книга Microsoft Excel 2.x–4.0: такой старый формат не читается. Откройте файл в Microsoft "
               "Excel или LibreOffice Calc и сохраните как «Книга Excel (*.xlsx)»";
    case FileKind::OldWord:
        return "Это документ Word для Windows 1.x–2.x или Word для DOS: такой старый формат не читается. Откройте "
               "файл в Microsoft Word или LibreOffice Writer и сохраните как «Документ Word (*.docx)»";
    case FileKind::Xlsx:
    case FileKind::Ods:
    case FileKind::Text:
        if (want != Want::Spreadsheet)
            return std::string("Это ") + what(kind) + ": импортируйте " + it(kind) + " как лист Microsoft Excel";
        break;
    case FileKind::Docx:
    case FileKind::Odt:
    case FileKind::Rtf:
    case FileKind::Html:
        if (want != Want::Document)
            return std::string("Это ") + what(kind) + ", а не " + (want == Want::Cards ? "файл vCard" : "книга Excel")
                 + ": импортируйте " + it(kind) + " как таблицу Microsoft Word";
        break;
    case FileKind::VCard:
        if (want != Want::Cards)
            return std::string("Это ") + what(kind) + ": импортируйте его командой «Импорт › Из vCard»";
        break;
    default: break;
    }
    const char *saveAs = want == Want::Spreadsheet
                           ? "Откройте файл в Microsoft Excel или LibreOffice Calc и сохраните как «Книга Excel "
                             "(*.xlsx)», «Книга Excel 97-2003 (*.xls)» или «Таблица OpenDocument (*.ods)»"
                       : want == Want::Document
                           ? "Откройте файл в Microsoft Word или LibreOffice Writer и сохраните как «Документ Word "
                             "(*.docx)», «Документ Word 97-2003 (*.doc)» или «Текст OpenDocument (*.odt)»"
                           : "Сохраните контакты в адресной книге или почтовой программе как файл vCard (*.vcf)";
    const char *wanted = want == Want::Spreadsheet ? "книга Excel"
                       : want == Want::Document    ? "документ Word"
                                                   : "файл vCard";
    // Has its own wording because there is no name to put after "Это".
    if (kind == FileKind::Unknown)
        return std::string("Формат файла не распознан. ") + saveAs;
    return std::string("Это ") + what(kind) + ", а не " + wanted + ". " + saveAs;
}

} // namespace

// The order of tests matters: RTF, HTML and vCard would also pass as plain text, so Text comes
// last, and an earlier match ends the search.
FileKind sniff(Bytes file)
{
    if (file.empty())
        return FileKind::Empty;
    if (startsWith(file, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return FileKind::Ole2;
    if (startsWith(file, "{\\rtf"))
        return FileKind::Rtf;
    // The second signature is the zip end record, with which an archive without entries begins.
    if (startsWith(file, "PK\x03\x04") || startsWith(file, "PK\x05\x06"))
        return zipKind(file);
    if (startsWith(file, "%PDF-"))
        return FileKind::Pdf;
    // The size test guards the four indexed bytes. They must be 0x09, a version byte from the
    // list, and a little-endian record length of 4 to 20: 09 04 06 00 passes with length 6.
    if (file.size() >= 4 && file[1] <= 0x08 && (file[1] == 0x00 || file[1] == 0x02 || file[1] == 0x04 || file[1] == 0x08)
        && file[0] == 0x09 && file[3] == 0x00 && file[2] >= 4 && file[2] <= 20)
        return FileKind::OldExcel; // a BOF record without a container
    if (startsWith(file, "\x9B\xA5") || startsWith(file, "\xDB\xA5") || startsWith(file, "\x31\xBE"))
        return FileKind::OldWord;
    // Text formats: skip a byte order mark and leading white space; a
    // UTF-16 text is looked at through its first characters.
    std::string utf16Head;
    if (startsWith(file, "\xFF\xFE") || startsWith(file, "\xFE\xFF")) {
        // Clearing the lowest bit keeps whole UTF-16 units: a 9-byte file is decoded from its
        // first 8 bytes.
        const std::u16string text = decodeText(file.subspan(0, std::min<std::size_t>(file.size(), 8192) & ~std::size_t(1)));
        // Other characters become 'x', which keeps one byte per unit and cannot be mistaken for
        // markup or a control character by the tests below.
        for (char16_t c : text)
            utf16Head.push_back(c < 0x80 ? char(c) : 'x');
    }
    // For UTF-16 this points into utf16Head, so that string must stay alive and unchanged until
    // the end of the function.
    const Bytes textBytes = utf16Head.empty() ? file
                                              : Bytes(reinterpret_cast<const std::uint8_t *>(utf16Head.data()), utf16Head.size());
    std::size_t i = 0;
    if (startsWith(textBytes, "\xEF\xBB\xBF"))
        i = 3;
    // The limit bounds the work on a file that is mostly white space. `i` never passes the size,
    // so the subspan below stays valid even when nothing is left.
    while (i < textBytes.size() && i < 4096
           && (textBytes[i] == ' ' || textBytes[i] == '\t' || textBytes[i] == '\r' || textBytes[i] == '\n'))
        ++i;
    const std::string head = lower(view(textBytes.subspan(i), 512));
    if (head.rfind("begin:vcard", 0) == 0)
        return FileKind::VCard;
    if (head.rfind("<!doctype html", 0) == 0 || head.rfind("<html", 0) == 0 || head.rfind("<table", 0) == 0
        || head.rfind("<head", 0) == 0 || head.rfind("<body", 0) == 0 || head.rfind("<meta", 0) == 0)
        return FileKind::Html;
    // XHTML pages also begin with an XML declaration, so an <html tag within the first 4096 bytes
    // decides between a page and other XML.
    if (head.rfind("<?xml", 0) == 0) {
        const std::string more = lower(view(textBytes, 4096));
        return more.find("<html") != std::string::npos ? FileKind::Html : FileKind::Xml;
    }
    // A leading comment proves little and needs an <html, <table or <body tag further on. The
    // other openings are enough by themselves, which is what the last condition lets through.
    if (head.rfind("<!--", 0) == 0 || head.rfind("<div", 0) == 0 || head.rfind("<p>", 0) == 0
        || head.rfind("<title", 0) == 0 || head.rfind("<style", 0) == 0) {
        const std::string more = lower(view(textBytes, 4096));
        if (more.find("<html") != std::string::npos || more.find("<table") != std::string::npos
            || more.find("<body") != std::string::npos || head.rfind("<!--", 0) != 0)
            return FileKind::Html;
    }
    if (looksLikeText(textBytes))
        return FileKind::Text;
    return FileKind::Unknown;
}

// Only an OLE2 container leaves the switch by `break`; the other kinds have already gone to a
// reader or been refused.
std::unique_ptr<TableSource> openSpreadsheet(Bytes file, std::string &error)
{
    const FileKind kind = sniff(file);
    switch (kind) {
    case FileKind::Xlsx: return openXlsx(file, error);
    case FileKind::Ods: return openOds(file, error);
    case FileKind::Text: return openCsv(file, error);
    case FileKind::Ole2: break;
    default: error = refusal(kind, Want::Spreadsheet); return nullptr;
    }
    auto ole = Ole2File::open(file, error);
    // The message from libgsf is replaced with one of this module's own.
    if (!ole) {
        error = msg::kDamaged;
        return nullptr;
    }
    // Refuses only what is clearly a Word file. A container with neither kind of stream goes on to
    // openXls, which has to report it.
    if (!ole->has("Workbook") && !ole->has("Book") && ole->has("WordDocument")) {
        error = "Это документ Microsoft Word, а не книга Excel: импортируйте его как таблицу Microsoft Word";
        return nullptr;
    }
    // The container is destroyed when this function returns, so the source that comes back must
    // not refer to it.
    return openXls(*ole, error);
}

std::unique_ptr<TableSource> openDocument(Bytes file, std::string &error)
{
    const FileKind kind = sniff(file);
    switch (kind) {
    case FileKind::Rtf: return openRtf(file, error);
    case FileKind::Docx: return openDocx(file, error);
    case FileKind::Odt: return openOdt(file, error);
    case FileKind::Html: return openHtml(file, error);
    case FileKind::Ole2: break;
    default: error = refusal(kind, Want::Document); return nullptr;
    }
    auto ole = Ole2File::open(file, error);
    if (!ole) {
        error = msg::kDamaged;
        return nullptr;
    }
    // Mirror of the check in openSpreadsheet(): a container that has a WordDocument stream is read
    // as a document even if it also holds a workbook stream.
    if (!ole->has("WordDocument") && (ole->has("Workbook") || ole->has("Book"))) {
        error = "Это книга Microsoft Excel, а не документ Word: импортируйте её как лист Microsoft Excel";
        return nullptr;
    }
    return openWordDocument(*ole, error);
}

std::unique_ptr<TableSource> openCards(Bytes file, std::string &error)
{
    const FileKind kind = sniff(file);
    if (kind == FileKind::VCard)
        return openVCard(file, error);
    // OLE2 is answered here because refusal() has no name for it and would call it a file of
    // unknown format.
    if (kind == FileKind::Ole2) {
        error = "Это файл Microsoft Office, а не файл vCard";
        return nullptr;
    }
    // Kept from refusal(), which would send plain text to the Excel import. Here the likelier
    // trouble is a card file without its BEGIN:VCARD line at the start.
    if (kind == FileKind::Text) {
        error = "В файле нет ни одной карточки vCard (строки BEGIN:VCARD)";
        return nullptr;
    }
    error = refusal(kind, Want::Cards);
    return nullptr;
}

} // namespace docbridge
