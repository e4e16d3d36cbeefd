// Damaged files: seeded mutations and truncations of real files, and of the
// streams inside them, through every reader. No crash, no hang, and memory
// within a small multiple of what was read.
#include "DocReader.h"
#include "Ole2.h"
#include "Import.h"
#include "Open.h"
#include "RtfReader.h"
#include "XlsReader.h"
#include "XlsWriter.h"
#include "Zip.h"

#include "OfficeTestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <random>

using namespace officetest;

namespace {

using Bytes = std::vector<std::uint8_t>;

long maxResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

Bytes mutate(const Bytes &in, std::mt19937 &rng)
{
    Bytes out = in;
    if (out.empty())
        return out;
    std::uniform_int_distribution<std::size_t> at(0, out.size() - 1);
    switch (rng() % 4) {
    case 0: // a few random bytes
        for (int i = 0, n = 1 + int(rng() % 8); i < n; ++i)
            out[at(rng)] = std::uint8_t(rng());
        break;
    case 1: // a count, size or offset made huge, negative or zero
        for (int i = 0, n = 1 + int(rng() % 3); i < n; ++i) {
            const std::size_t p = at(rng) & ~std::size_t(1);
            const std::uint32_t values[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0, 0xFFFF, 0x2000};
            const std::uint32_t v = values[rng() % 6];
            for (std::size_t k = 0; k < 4 && p + k < out.size(); ++k)
                out[p + k] = std::uint8_t(v >> (8 * k));
        }
        break;
    case 2: // cut short
        out.resize(at(rng));
        break;
    default: // a block repeated over another
    {
        const std::size_t from = at(rng), to = at(rng);
        const std::size_t n = std::min<std::size_t>({64, out.size() - from, out.size() - to});
        std::copy_n(in.begin() + std::ptrdiff_t(from), n, out.begin() + std::ptrdiff_t(to));
        break;
    }
    }
    return out;
}

// Everything a user can make the module do with a file: read each sheet,
// import it.
void exercise(docbridge::TableSource *source)
{
    if (!source)
        return;
    const int count = std::min(source->count(), 16);
    for (int n = 1; n <= count; ++n) {
        docbridge::ImportResult result;
        std::string error;
        docbridge::importTable(*source, docbridge::SourceKind::Spreadsheet, n, 4999, 4, result, error);
        EXPECT_LE(result.records.size(), 4999u);
    }
}

class Fuzz : public ::testing::Test
{
protected:
    void SetUp() override { startKb = maxResidentKb(); }
    void TearDown() override
    {
        // The inputs are a few kilobytes each; a reader that trusted a
        // declared size would have taken far more than this.
        EXPECT_LT(maxResidentKb() - startKb, 256 * 1024);
    }
    long startKb = 0;
};

TEST_F(Fuzz, WholeFilesThroughTheirReaders)
{
    std::mt19937 rng(20240229);
    const std::pair<const char *, bool> inputs[] = {
        {"book.xls", true}, {"book95.xls", true}, {"chart-sheet.xls", true}, {"tables.doc", false},
        {"rtf-saved.doc", false}};
    for (const auto &[name, spreadsheet] : inputs) {
        const Bytes original = fixture(name);
        ASSERT_FALSE(original.empty()) << name;
        for (int i = 0; i < 300; ++i) {
            const Bytes damaged = mutate(original, rng);
            std::string error;
            auto source = spreadsheet ? docbridge::openSpreadsheet(damaged, error)
                                      : docbridge::openDocument(damaged, error);
            EXPECT_TRUE(source || !error.empty()) << name << " case " << i;
            exercise(source.get());
        }
    }
}

TEST_F(Fuzz, StreamsInsideTheContainer)
{
    // Damage inside a compound file mostly hits the container; the readers'
    // own parsing is fuzzed on the streams themselves.
    std::mt19937 rng(7);
    std::string file, error;
    docbridge::ExportTable table;
    table.titles = {cp1251("Ф.И.О."), cp1251("Адрес")};
    for (int r = 0; r < 300; ++r)
        table.addRow({cp1251(repeat("Длинное имя ", 1 + r % 9)), cp1251(std::to_string(r))});
    const std::string stream = docbridge::buildWorkbookStream(table, u"Лист");
    const Bytes workbook(stream.begin(), stream.end());
    const Bytes rtf = fixture("rtf-saved.doc");
    for (int i = 0; i < 800; ++i) {
        auto book = docbridge::openXlsStream(mutate(workbook, rng), error);
        exercise(book.get());
        auto doc = docbridge::openRtf(mutate(rtf, rng), error);
        exercise(doc.get());
    }
}

TEST_F(Fuzz, WordStreamsPiecesAndParagraphProperties)
{
    // The streams of the saved Word document, damaged one at a time.
    const Bytes bytes = fixture("tables.doc");
    std::string error;
    auto ole = docbridge::Ole2File::open(bytes, error);
    ASSERT_TRUE(ole) << error;
    Bytes wd, table;
    ASSERT_TRUE(ole->read("WordDocument", wd, error));
    ASSERT_TRUE(ole->read("1Table", table, error) || ole->read("0Table", table, error));
    std::mt19937 rng(1997);
    for (int i = 0; i < 800; ++i) {
        const bool hitTable = rng() % 2;
        const Bytes w = hitTable ? wd : mutate(wd, rng);
        const Bytes t = hitTable ? mutate(table, rng) : table;
        auto doc = docbridge::openWordStreams(w, t, error);
        EXPECT_TRUE(doc || !error.empty());
        exercise(doc.get());
    }
}

TEST_F(Fuzz, Word6StreamPiecesFontsAndParagraphProperties)
{
    // The one stream of a Word 95 document, damaged; and the same as a
    // fast-saved file whose piece table is damaged too.
    const Bytes bytes = fixture("word95-tables.doc");
    std::string error;
    auto ole = docbridge::Ole2File::open(bytes, error);
    ASSERT_TRUE(ole) << error;
    Bytes wd;
    ASSERT_TRUE(ole->read("WordDocument", wd, error));
    std::mt19937 rng(1995);
    for (int i = 0; i < 800; ++i) {
        Bytes w = mutate(wd, rng);
        if (i % 2 && w.size() > 12)
            w[10] |= 0x04;
        auto doc = docbridge::openWordStreams(w, {}, error);
        EXPECT_TRUE(doc || !error.empty());
        exercise(doc.get());
    }
}

TEST_F(Fuzz, TodaysFormatsWholeAndTheXmlInsideTheirPackages)
{
    enum Kind { Sheet, Document, Cards };
    const std::pair<const char *, Kind> inputs[] = {
        {"book.xlsx", Sheet},        {"book.ods", Sheet},           {"tables.docx", Document},
        {"tables.odt", Document},    {"html-renamed.doc", Document}, {"excel-1251.csv", Sheet},
        {"phone-2.1.vcf", Cards},    {"mail-3.0.vcf", Cards},        {"contacts-webmail.csv", Sheet},
    };
    auto open = [](const Bytes &bytes, Kind kind, std::string &error) {
        return kind == Sheet ? docbridge::openSpreadsheet(bytes, error)
             : kind == Document ? docbridge::openDocument(bytes, error)
                                : docbridge::openCards(bytes, error);
    };
    std::mt19937 rng(2026);
    for (const auto &[name, kind] : inputs) {
        const Bytes original = fixture(name);
        ASSERT_FALSE(original.empty()) << name;
        // The file itself.
        for (int i = 0; i < 150; ++i) {
            std::string error;
            // The bytes outlive the source, as a source needs.
            const Bytes mutated = mutate(original, rng);
            auto source = open(mutated, kind, error);
            exercise(source.get());
        }
        // Each XML part damaged inside an intact package, so that the damage
        // reaches the XML readers rather than the zip's checksums.
        std::string error;
        auto zip = docbridge::ZipPackage::open(original, error);
        if (!zip)
            continue;
        std::vector<std::pair<std::string, std::string>> parts;
        for (const char *part : {"mimetype", "[Content_Types].xml", "_rels/.rels", "xl/_rels/workbook.xml.rels",
                                 "xl/workbook.xml", "xl/styles.xml", "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml",
                                 "xl/worksheets/sheet2.xml", "word/_rels/document.xml.rels", "word/document.xml",
                                 "content.xml", "META-INF/manifest.xml"}) {
            std::string data;
            if (zip->has(part) && zip->read(part, data, error))
                parts.emplace_back(part, data);
        }
        for (int i = 0; i < 60; ++i) {
            docbridge::ZipWriter writer;
            const std::size_t hit = rng() % parts.size();
            for (std::size_t k = 0; k < parts.size(); ++k) {
                std::string data = parts[k].second;
                if (k == hit) {
                    const Bytes damaged = mutate(Bytes(data.begin(), data.end()), rng);
                    data.assign(damaged.begin(), damaged.end());
                }
                writer.add(parts[k].first, std::move(data), parts[k].first != "mimetype", error);
            }
            std::string packed;
            ASSERT_TRUE(writer.finish(packed, error)) << error;
            const Bytes bytes(packed.begin(), packed.end());
            auto source = open(bytes, kind, error);
            exercise(source.get());
        }
    }
}

} // namespace
