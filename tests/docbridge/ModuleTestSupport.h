// The Docbridge module as the program loads it, for the tests that drive
// the converters through their exports: a grid behind the boundary's C
// callbacks, a full Russian table, the module's message texts taken and
// freed.
#pragma once

#include "support/ModuleHandle.h"
#include "varnel_abi.h"

#include "OfficeTestSupport.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace officetest;

namespace {

// Being in an unnamed namespace, this and the helpers below are separate copies in each source
// file that includes the header.
const QString kModulePath = ModuleHandle::pathOf("Docbridge.so");

// A grid of Windows-1251 texts behind the boundary's callbacks.
struct TestGrid {
    // The first row, the last row and column 0 are not record data; records() leaves them out.
    std::vector<std::vector<std::string>> cells; // [row][col], 5 columns

    explicit TestGrid(int rows = 2) { resize(rows); }
    // Rows already there keep their texts, shrinking drops rows from the end, and a negative count
    // empties the grid.
    void resize(int rows) { cells.resize(std::size_t(std::max(rows, 0)), std::vector<std::string>(5)); }

    // The handle is this object's address, so the TestGrid must outlive the returned VarnelGrid
    // and stay where it is. The lambdas capture nothing, which lets them become plain C function
    // pointers. Callbacks take column before row, the reverse of how cells is indexed.
    VarnelGrid grid()
    {
        return {this,
                [](void *h) { return int32_t(static_cast<TestGrid *>(h)->cells.size()); },
                [](void *h, int32_t rows) { static_cast<TestGrid *>(h)->resize(rows); },
                [](void *h, int32_t col, int32_t row, char *buffer, int32_t capacity) -> int32_t {
                    const std::string &s = static_cast<TestGrid *>(h)->cells.at(std::size_t(row)).at(std::size_t(col));
                    // At most capacity bytes are copied, with no terminating zero, but the full
                    // length is returned: a 10-byte text in a 4-byte buffer gives 4 bytes and the
                    // answer 10.
                    std::memcpy(buffer, s.data(), std::min<std::size_t>(s.size(), std::size_t(capacity)));
                    return int32_t(s.size());
                },
                [](void *h, int32_t col, int32_t row, const char *text, int32_t length) {
                    static_cast<TestGrid *>(h)->cells.at(std::size_t(row)).at(std::size_t(col)).assign(text, std::size_t(length));
                }};
    }
    std::vector<std::vector<std::string>> records() const
    {
        std::vector<std::vector<std::string>> out;
        // Written as r + 1 < size because size - 1 would wrap round on an empty grid.
        for (std::size_t r = 1; r + 1 < cells.size(); ++r)
            out.emplace_back(cells[r].begin() + 1, cells[r].end());
        return out;
    }
};

// 4,999 records of Russian texts, with what escaping must survive.
TestGrid fullTable()
{
    const char *surnames[] = {"Иванов", "Петрова", "Сидоров", "Ёлкина", "Щукин", "Эйлер", "Ъ-Тест", "Жуковский"};
    const char *streets[] = {"ул. Тверская", "пр-т Мира", "наб. Фонтанки", "пер. «Тихий»", "ш. Энтузиастов"};
    const char *notes[] = {"", "друг <семьи> & коллега", "{скобки} и \\слеш\\", "\"кавычки\" 'одинарные'",
                           "№ 5; тел. раб.", "ЁЖИК в тумане — ёжик"};
    // Two rows more than the records, for the first and last rows that records() skips.
    TestGrid g(4999 + 2);
    for (int r = 1; r <= 4999; ++r) {
        auto &row = g.cells[std::size_t(r)];
        row[0] = std::to_string(r);
        row[1] = cp1251(std::string(surnames[r % 8]) + " Иван " + std::to_string(r));
        row[2] = cp1251("г. Москва, " + std::string(streets[r % 5]) + ", д. " + std::to_string(r % 170)
                        + (r % 97 == 0 ? ", " + repeat("очень длинный адрес ", 3) : ""));
        // Every fourth number starts with a zero, such as "01000028" for row 4, which is lost if
        // the text is ever taken for a number.
        row[3] = cp1251((r % 4 ? "8 (495) " : "0") + std::to_string(1000000 + r * 7));
        row[4] = cp1251(notes[r % 6]);
        // Done after encoding, when a byte is a character, so a cut at 100 cannot split a letter.
        for (auto &cell : row)
            if (cell.size() > 100)
                cell.resize(100);
    }
    return g;
}

struct Docbridge {
    ModuleHandle module{kModulePath};
    template<typename Fn>
    Fn fn(const char *name)
    {
        return module.resolve<Fn>(name);
    }
    // Takes a message the module returned and frees it there.
    std::string take(VarnelText &text)
    {
        // The text is copied out before FreeText is called, since its memory must not be read
        // afterwards. A null pointer reads as an empty message.
        std::string s = text.data ? utf8(std::string(text.data, std::size_t(text.length))) : std::string();
        fn<FreeTextFn>("FreeText")(text);
        // Cleared so that taking the same message twice gives an empty string, not freed memory.
        text = {nullptr, 0};
        return s;
    }
};

std::string name(const QString &path) { return QFile::encodeName(path).toStdString(); }

// A file that cannot be opened looks the same as an empty one.
std::string readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

} // namespace
