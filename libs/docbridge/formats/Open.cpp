#include "Open.h"

#include "DocReader.h"
#include "Messages.h"
#include "Ole2.h"
#include "RtfReader.h"
#include "XlsReader.h"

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
    return b.size() >= prefix.size() && std::memcmp(b.data(), prefix.data(), prefix.size()) == 0;
}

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
    const std::string_view all = view(file, file.size());
    if (all.find("xl/workbook.xml") != std::string_view::npos || all.find("xl/_rels") != std::string_view::npos)
        return FileKind::Xlsx;
    if (all.find("word/document.xml") != std::string_view::npos || all.find("word/_rels") != std::string_view::npos)
        return FileKind::Docx;
    return FileKind::Zip;
}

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

std::string refusal(FileKind kind, bool wantSpreadsheet)
{
    const char *saveAs = wantSpreadsheet ? "Откройте файл в Microsoft Excel или LibreOffice Calc и сохраните как "
                                           "«Книга Excel 97-2003 (*.xls)»"
                                         : "Откройте файл в Microsoft Word или LibreOffice Writer и сохраните как "
                                           "«Документ Word 97-2003 (*.doc)»";
    std::string what;
    switch (kind) {
    case FileKind::Empty: return "Файл пуст";
    case FileKind::Xlsx: what = "Это книга Excel 2007 и новее (.xlsx), а не книга Excel 97-2003 (.xls)"; break;
    case FileKind::Docx: what = "Это документ Word 2007 и новее (.docx), а не документ Word 97-2003 (.doc)"; break;
    case FileKind::Ods: what = "Это таблица OpenDocument (.ods), а не книга Excel 97-2003 (.xls)"; break;
    case FileKind::Odt: what = "Это текстовый документ OpenDocument (.odt), а не документ Word 97-2003 (.doc)"; break;
    case FileKind::Zip: what = "Это ZIP-архив, а не файл Microsoft Office 97-2003"; break;
    case FileKind::Html: what = "Это веб-страница (HTML), а не файл Microsoft Office 97-2003"; break;
    case FileKind::Xml: what = "Это XML-файл, а не файл Microsoft Office 97-2003"; break;
    case FileKind::Pdf: what = "Это документ PDF, а не файл Microsoft Office 97-2003"; break;
    case FileKind::OldExcel:
        what = "Это книга Microsoft Excel 2.x–4.0: такой старый формат не читается";
        break;
    case FileKind::OldWord:
        what = "Это документ Word для Windows 1.x–2.x или Word для DOS: такой старый формат не читается";
        break;
    case FileKind::Text: what = "Это текстовый файл (например, CSV), а не файл Microsoft Office 97-2003"; break;
    default: what = "Формат файла не распознан"; break;
    }
    return what + ". " + saveAs;
}

} // namespace

FileKind sniff(Bytes file)
{
    if (file.empty())
        return FileKind::Empty;
    if (startsWith(file, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return FileKind::Ole2;
    if (startsWith(file, "{\\rtf"))
        return FileKind::Rtf;
    if (startsWith(file, "PK\x03\x04") || startsWith(file, "PK\x05\x06"))
        return zipKind(file);
    if (startsWith(file, "%PDF-"))
        return FileKind::Pdf;
    if (file.size() >= 4 && file[1] <= 0x08 && (file[1] == 0x00 || file[1] == 0x02 || file[1] == 0x04 || file[1] == 0x08)
        && file[0] == 0x09 && file[3] == 0x00 && file[2] >= 4 && file[2] <= 20)
        return FileKind::OldExcel; // a BOF record without a container
    if (startsWith(file, "\x9B\xA5") || startsWith(file, "\xDB\xA5") || startsWith(file, "\x31\xBE"))
        return FileKind::OldWord;
    // Text formats: skip a byte order mark and leading white space.
    std::size_t i = 0;
    if (startsWith(file, "\xEF\xBB\xBF"))
        i = 3;
    while (i < file.size() && i < 4096 && (file[i] == ' ' || file[i] == '\t' || file[i] == '\r' || file[i] == '\n'))
        ++i;
    const std::string head = lower(view(file.subspan(i), 512));
    if (head.rfind("<!doctype html", 0) == 0 || head.rfind("<html", 0) == 0 || head.rfind("<table", 0) == 0
        || head.rfind("<head", 0) == 0 || head.rfind("<body", 0) == 0 || head.rfind("<meta", 0) == 0)
        return FileKind::Html;
    if (head.rfind("<?xml", 0) == 0) {
        const std::string more = lower(view(file, 4096));
        return more.find("<html") != std::string::npos ? FileKind::Html : FileKind::Xml;
    }
    if (looksLikeText(file))
        return FileKind::Text;
    return FileKind::Unknown;
}

std::unique_ptr<TableSource> openSpreadsheet(Bytes file, std::string &error)
{
    const FileKind kind = sniff(file);
    if (kind == FileKind::Rtf) {
        error = "Это документ RTF, а не книга Excel: импортируйте его как таблицу Microsoft Word";
        return nullptr;
    }
    if (kind == FileKind::OldWord) {
        error = "Это документ Microsoft Word, а не книга Excel: импортируйте его как таблицу Microsoft Word";
        return nullptr;
    }
    if (kind != FileKind::Ole2) {
        error = refusal(kind, true);
        return nullptr;
    }
    auto ole = Ole2File::open(file, error);
    if (!ole) {
        error = msg::kDamaged;
        return nullptr;
    }
    if (!ole->has("Workbook") && !ole->has("Book") && ole->has("WordDocument")) {
        error = "Это документ Microsoft Word, а не книга Excel: импортируйте его как таблицу Microsoft Word";
        return nullptr;
    }
    return openXls(*ole, error);
}

std::unique_ptr<TableSource> openDocument(Bytes file, std::string &error)
{
    const FileKind kind = sniff(file);
    if (kind == FileKind::Rtf)
        return openRtf(file, error);
    if (kind != FileKind::Ole2) {
        error = refusal(kind, false);
        return nullptr;
    }
    auto ole = Ole2File::open(file, error);
    if (!ole) {
        error = msg::kDamaged;
        return nullptr;
    }
    if (!ole->has("WordDocument") && (ole->has("Workbook") || ole->has("Book"))) {
        error = "Это книга Microsoft Excel, а не документ Word: импортируйте её как лист Microsoft Excel";
        return nullptr;
    }
    return openWordDocument(*ole, error);
}

} // namespace docbridge
