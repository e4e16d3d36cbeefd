// Duplicate search and the filter on a full, realistic book, each against a
// baseline measured in the same run: the search against sorting the same
// table by full name, the filter's update after one typed character against
// a bare case-insensitive substring loop over the same texts.
#include "BenchSupport.h"

#include "editing/Duplicates.h"
#include "platform/StringGrid.h"
#include "platform/StringGridView.h"
#include "search/SortGrid.h"
#include "store/RecordTable.h"

#include <QApplication>
#include <QRandomGenerator>

namespace {

// 4,999 records with few accidental repeats, and 200 planted duplicates of
// the three kinds: a number written another way, a name in other case or
// with "е" for "ё", a surname with initials.
void FillBookWithDuplicates(StringGrid &grid)
{
    static const char16_t *surnames[] = {
        u"Иванов", u"Смирнов", u"Кузнецов", u"Попов", u"Васильев", u"Петров", u"Соколов", u"Михайлов", u"Новиков",
        u"Фёдоров", u"Морозов", u"Волков", u"Алексеев", u"Лебедев", u"Семёнов", u"Егоров", u"Павлов", u"Козлов",
        u"Степанов", u"Николаев", u"Орлов", u"Андреев", u"Макаров", u"Никитин", u"Захаров", u"Зайцев", u"Соловьёв",
        u"Борисов", u"Яковлев", u"Григорьев", u"Романов", u"Воробьёв", u"Сергеев", u"Кузьмин", u"Фролов", u"Александров"};
    static const char16_t *given[] = {u"Александр", u"Дмитрий", u"Максим", u"Сергей", u"Андрей", u"Алексей", u"Артём",
                                      u"Илья", u"Кирилл", u"Михаил", u"Никита", u"Матвей", u"Роман", u"Егор", u"Арсений",
                                      u"Иван", u"Денис", u"Евгений", u"Тимофей", u"Владимир", u"Павел", u"Олег"};
    static const char16_t *fathers[] = {u"Александрович", u"Дмитриевич", u"Сергеевич", u"Андреевич", u"Алексеевич",
                                        u"Иванович", u"Михайлович", u"Николаевич", u"Петрович", u"Владимирович",
                                        u"Юрьевич", u"Викторович", u"Олегович", u"Павлович"};
    static const char16_t *cities[] = {u"г. Москва", u"г. Санкт-Петербург", u"г. Новосибирск", u"г. Екатеринбург",
                                       u"г. Казань", u"г. Тюмень", u"г. Омск", u"г. Самара"};
    static const char16_t *streets[] = {u"ул. Ленина", u"пр. Мира", u"ул. Садовая", u"Невский пр.", u"ул. Гагарина"};
    static const char16_t *notes[] = {u"коллега", u"звонить после 18:00", u"", u"сосед по даче", u"", u"стоматолог"};
    QRandomGenerator rng(5252);
    auto pick = [&](const auto &list) { return QString::fromUtf16(list[rng.bounded(int(std::size(list)))]); };
    grid.beginUpdate();
    grid.setRowCount(MaxEntries + 1);
    const int planted = 200, unique = MaxEntries - 1 - planted;
    for (int r = 1; r <= unique; ++r) {
        grid.setCell(FIOColumn, r, pick(surnames) + u' ' + pick(given) + u' ' + pick(fathers));
        grid.setCell(AddressColumn, r, pick(cities) + QStringLiteral(", ") + pick(streets)
                                           + QStringLiteral(", д. %1, кв. %2").arg(rng.bounded(1, 200)).arg(rng.bounded(1, 400)));
        grid.setCell(TelColumn, r, QStringLiteral("8 (9%1) %2-%3-%4")
                                       .arg(rng.bounded(10, 99))
                                       .arg(rng.bounded(100, 999))
                                       .arg(rng.bounded(10, 99))
                                       .arg(rng.bounded(10, 99)));
        grid.setCell(NoteColumn, r, pick(notes));
    }
    for (int i = 0; i < planted; ++i) {
        const int from = 1 + int(rng.bounded(unique));
        const int r = unique + 1 + i;
        QString fio = grid.cell(FIOColumn, from);
        QString tel = QStringLiteral("+7 (912) 000-%1-%2").arg(rng.bounded(10, 99)).arg(rng.bounded(10, 99));
        switch (i % 3) {
        case 0: // the same number written another way
            fio = pick(surnames) + u' ' + pick(given);
            tel = QString(grid.cell(TelColumn, from)).remove(u' ').remove(u'(').remove(u')').replace(0, 1, QStringLiteral("+7 "));
            break;
        case 1: // the same name in other letters
            fio = fio.toUpper().replace(QChar(0x0401), QChar(0x0415));
            break;
        default: { // a surname with initials
            const QStringList words = fio.split(u' ');
            fio = words[0] + u' ' + words[1][0] + QStringLiteral(".") + words[2][0] + QStringLiteral(".");
        }
        }
        grid.setCell(FIOColumn, r, fio);
        grid.setCell(AddressColumn, r, pick(cities));
        grid.setCell(TelColumn, r, tel);
    }
    grid.endUpdate();
}

StringGrid &Book()
{
    static StringGrid *book = [] {
        FillBookWithDuplicates(Table());
        auto *copy = new StringGrid(TableColumns);
        copy->setRowCount(Table().rowCount());
        for (int r = 0; r < Table().rowCount(); ++r)
            copy->setRowTexts(r, Table().rowTexts(r));
        return copy;
    }();
    return *book;
}

void SortByFIO(benchmark::State &state)
{
    StringGrid &book = Book();
    StringGrid grid(TableColumns);
    for (auto _ : state) {
        state.PauseTiming();
        grid.setRowCount(book.rowCount());
        for (int r = 0; r < book.rowCount(); ++r)
            grid.setRowTexts(r, book.rowTexts(r));
        state.ResumeTiming();
        SortGrid(grid, FIOColumn, true);
    }
}

void FindDuplicatesInBook(benchmark::State &state)
{
    StringGrid &book = Book();
    qsizetype groups = 0;
    for (auto _ : state) {
        const QList<DuplicateGroup> found = FindDuplicates(book);
        groups = found.size();
        benchmark::DoNotOptimize(groups);
    }
    if (groups < 150)
        state.SkipWithError("the planted duplicates were not found");
    state.counters["groups"] = double(groups);
}

void BareContainsLoop(benchmark::State &state)
{
    StringGrid &book = Book();
    const QString needle = QStringLiteral("ива");
    for (auto _ : state) {
        int hits = 0;
        for (int r = 1; r < book.rowCount(); ++r) {
            for (int c = FIOColumn; c <= NoteColumn; ++c) {
                if (book.cell(c, r).contains(needle, Qt::CaseInsensitive)) {
                    ++hits;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(hits);
    }
}

// The main table's own view, shown, as the filter field drives it.
StringGridView &View()
{
    Book();
    static StringGridView *view = [] {
        auto *v = new StringGridView(&Table());
        v->resize(794, 520);
        v->show();
        QApplication::processEvents();
        return v;
    }();
    return *view;
}

// One typed character: "ив" becomes "ива".
void FilterTypedCharacter(benchmark::State &state)
{
    StringGridModel *model = View().gridModel();
    for (auto _ : state) {
        state.PauseTiming();
        model->setFilterText(QStringLiteral("ив"));
        state.ResumeTiming();
        model->setFilterText(QStringLiteral("ива"));
        QApplication::processEvents();
    }
    model->setFilterText(QString());
}

// The first character typed after the table changed: every row is folded
// and searched.
void FilterFirstCharacter(benchmark::State &state)
{
    StringGridModel *model = View().gridModel();
    for (auto _ : state) {
        state.PauseTiming();
        model->setFilterText(QString());
        Table().setCell(NoteColumn, 1, Table().cell(NoteColumn, 1) == QStringLiteral("а") ? QStringLiteral("б")
                                                                                         : QStringLiteral("а"));
        QApplication::processEvents();
        state.ResumeTiming();
        model->setFilterText(QStringLiteral("и"));
        QApplication::processEvents();
    }
    model->setFilterText(QString());
}

} // namespace

#define VARNEL_BENCH(name, unit) BENCHMARK(name)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::unit)
VARNEL_BENCH(SortByFIO, kMillisecond);
VARNEL_BENCH(FindDuplicatesInBook, kMillisecond);
VARNEL_BENCH(BareContainsLoop, kMillisecond);
VARNEL_BENCH(FilterTypedCharacter, kMillisecond);
VARNEL_BENCH(FilterFirstCharacter, kMillisecond);

int main(int argc, char **argv)
{
    return BenchSupport::runBenchmarksWithRatios(argc, argv,
                                                 {{"FindDuplicatesInBook", "SortByFIO", 3.0},
                                                  {"FilterTypedCharacter", "BareContainsLoop", 4.0},
                                                  {"FilterFirstCharacter", "BareContainsLoop", 4.0}});
}
