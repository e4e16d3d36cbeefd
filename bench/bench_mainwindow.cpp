// How fast the main window reacts on a full table of 4,999 records: a key
// that moves a record, a pop-up menu opened and closed, and numbering the
// rows, each with the window shown and its events processed (repaints
// included). The figures are absolute: a delay a user could see starts
// somewhere near 50 ms.
#include "BenchSupport.h"

#include "look/Office2003Menus.h"
#include "platform/MessageBoxes.h"
#include "platform/ModuleLoader.h"
#include "platform/StringGridView.h"
#include "shell/uMain.h"
#include "shell/Forms.h"
#include "store/RecordTable.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <memory>

namespace {

TMainForm &fullWindow()
{
    static TMainForm *form = [] {
        Module::setDirectory(QStringLiteral(VARNEL_MODULE_DIR));
        ConnectServices();
        MessageBoxes::setTestMode(true);
        FillColumnTitles();
        CreateMenuPainter();
        auto *f = new TMainForm;
        BenchSupport::fillFullTable();
        RenumberRows();
        Table().setRow(2500);
        f->show();
        QCoreApplication::processEvents();
        return f;
    }();
    return *form;
}

// A key press and release as the window system delivers them.
void pressKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(widget, &release);
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void MoveKeyOnFullTable(benchmark::State &state)
{
    TMainForm &form = fullWindow();
    QWidget *table = form.TableView();
    bool down = true;
    for (auto _ : state) {
        pressKey(table, down ? Qt::Key_D : Qt::Key_U, Qt::ControlModifier);
        settle();
        down = !down;
    }
    if (!MessageBoxes::takeLog().isEmpty())
        state.SkipWithError("a move was refused");
}

void PopupMenuOnFullTable(benchmark::State &state)
{
    TMainForm &form = fullWindow();
    QMenu *menu = form.PopupMenu1;
    for (auto _ : state) {
        menu->popup(form.mapToGlobal(QPoint(300, 300)));
        settle();
        menu->hide();
        settle();
    }
}

void RenumberRowsOnFullTable(benchmark::State &state)
{
    fullWindow();
    for (auto _ : state) {
        RenumberRows();
        settle();
    }
}

} // namespace

BENCHMARK(MoveKeyOnFullTable)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(PopupMenuOnFullTable)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(RenumberRowsOnFullTable)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

VARNEL_BENCHMARK_MAIN()
