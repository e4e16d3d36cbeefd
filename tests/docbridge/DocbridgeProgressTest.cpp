// The progress window of the built Docbridge module, driven through its
// exports the way the program drives it: from the test's thread with no
// event loop running.
#include "support/ModuleHandle.h"
#include "varnel_abi.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStringEncoder>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

const QString kModulePath = ModuleHandle::pathOf("Docbridge.so");

// The exports take text as Windows-1251 bytes with a length. A character that this code page lacks
// fails the test instead of passing on as a substitute.
QByteArray cp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    // encode() returns a proxy that converts when it is assigned. Naming the type QByteArray runs
    // the conversion here; with auto, hasError() would be asked too early.
    QByteArray bytes = encoder.encode(text);
    EXPECT_FALSE(encoder.hasError());
    return bytes;
}

// Holds the module handle and its five exports. Members are initialised in the order of
// declaration, so the handle must stay first: the others resolve their names through it.
struct DocbridgeModule {
    ModuleHandle module{kModulePath};
    SetNameProcessFn setNameProcess = module.resolve<SetNameProcessFn>("SetNameProcess");
    NextProcFn nextProc = module.resolve<NextProcFn>("NextProc");
    SetProcessValueFn setProcessValue = module.resolve<SetProcessValueFn>("SetProcessValue");
    StepFn step = module.resolve<StepFn>("Step");
    FinishFn finish = module.resolve<FinishFn>("Finish");

    // The function pointers keep their old values after this and must not be called. complete()
    // therefore asks isOpen() as well as testing the pointers.
    void release() { module.close(); }
    bool complete() const { return module.isOpen() && setNameProcess && nextProc && setProcessValue && step && finish; }

    // The title's bytes live until this call returns, as do those of stage().
    void open(const QString &title, QWidget *owner)
    {
        const QByteArray b = cp1251(title);
        setNameProcess(b.constData(), int32_t(b.size()), owner);
    }
    void stage(const QString &text)
    {
        const QByteArray b = cp1251(text);
        nextProc(b.constData(), int32_t(b.size()));
    }
};

bool moduleStillLoaded() { return ModuleHandle::isLoaded(kModulePath); }

// Hidden windows do not count. A progress window with an owner is still found, since Qt lists
// every window as top-level, parent or not. The list does not own the widgets, so tests that
// outlive one hold it in a QPointer.
QList<QWidget *> windowsTitled(const QString &title)
{
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowTitle() == title && w->isVisible())
            found << w;
    return found;
}

// Counts paint events of a window and everything in it.
class PaintCounter : public QObject
{
public:
    // Filters go on the window and the children it has now; widgets added later would not be
    // counted. One repaint can count several times, once for each widget painted.
    explicit PaintCounter(QWidget *window)
    {
        window->installEventFilter(this);
        for (QWidget *child : window->findChildren<QWidget *>())
            child->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so counting does not stop the widgets from
        // painting.
        return false;
    }
};

// The module holds back paints that follow each other closely. This sleep runs no events, so a
// paint counted after it was made by the next call into the module, not by an event loop.
void pauseLongerThanThePaintInterval()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

class DocbridgeProgress : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = std::make_unique<DocbridgeModule>();
        ASSERT_TRUE(module->complete()) << ModuleHandle::lastError().toStdString();
        owner.setWindowTitle("Varnel");
        owner.resize(600, 400);
        owner.show();
        // Lets the owner's own show and paint events pass before a test opens a progress window
        // over it.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at its assertion or a test released the module,
        // and finish may then be null or point into unloaded code.
        if (module && module->complete())
            module->finish();
        // The handle keeps the module loaded, so it has to go before the check below.
        module.reset();
        EXPECT_FALSE(moduleStillLoaded());
    }

    QWidget owner;
    std::unique_ptr<DocbridgeModule> module;
};

TEST_F(DocbridgeProgress, WindowShowsTitleAndStagesAndFinishDeletesIt)
{
    module->open("Открытие файла", &owner);
    const QList<QWidget *> windows = windowsTitled("Открытие файла");
    ASSERT_EQ(windows.size(), 1);
    // A QPointer becomes null when its widget is deleted, which is how the test can tell deletion
    // from hiding.
    QPointer<QWidget> window = windows.front();
    EXPECT_EQ(window->parentWidget(), &owner);
    EXPECT_TRUE(window->isModal());
    // The widgets are looked up by object name, so "stage" and "bar" must stay the names the
    // module gives them.
    QLabel *stage = window->findChild<QLabel *>("stage");
    QProgressBar *bar = window->findChild<QProgressBar *>("bar");
    ASSERT_TRUE(stage && bar);

    pauseLongerThanThePaintInterval();
    module->stage("Добавление строк в таблицу");
    EXPECT_EQ(stage->text(), "Добавление строк в таблицу");

    module->setProcessValue(4);
    pauseLongerThanThePaintInterval();
    module->stage("Загрузка таблицы");
    EXPECT_EQ(stage->text(), "Загрузка таблицы");
    for (int i = 1; i <= 4; ++i) {
        pauseLongerThanThePaintInterval();
        module->step();
        // The bar shows percent: with 4 steps announced each step adds 25, so the third gives 75.
        EXPECT_EQ(bar->value(), i * 25);
    }

    module->finish();
    EXPECT_TRUE(window.isNull()); // deleted at once, no event loop needed
    EXPECT_TRUE(windowsTitled("Открытие файла").isEmpty());
}

TEST_F(DocbridgeProgress, ManyStepsPaintOnlyAFewTimes)
{
    module->open("Сортировка таблицы", &owner);
    module->stage("Сортировка");
    module->setProcessValue(20000);
    ASSERT_EQ(windowsTitled("Сортировка таблицы").size(), 1);
    QWidget *window = windowsTitled("Сортировка таблицы").front();
    // Created after the opening, the stage text and the step count, so paints from those calls are
    // left out.
    PaintCounter counter(window);

    for (int i = 0; i < 20000; ++i)
        module->step();
    // With 20000 steps the percentage changes once in 200 steps, so 100 paints are the most that
    // visible progress could call for, and here all the widgets share that number.
    EXPECT_LE(counter.paints, 100);

    // The window does paint when something visible changed after a pause.
    const int before = counter.paints;
    pauseLongerThanThePaintInterval();
    module->stage("Готово");
    // The paint happened inside stage() itself, as no events were processed in between.
    EXPECT_GT(counter.paints, before);
    EXPECT_EQ(window->findChild<QProgressBar *>("bar")->value(), 100);

    // An unchanged stage and steps beyond the announced count change nothing.
    const int after = counter.paints;
    pauseLongerThanThePaintInterval();
    module->stage("Готово");
    for (int i = 0; i < 20000; ++i)
        module->step();
    // The text is the same and the bar is already at 100, so even after a pause there is nothing
    // new to show.
    EXPECT_EQ(counter.paints, after);
}

TEST_F(DocbridgeProgress, CallsInTheWrongOrderAreHarmless)
{
    // Nothing open yet.
    module->step();
    module->stage("Поиск записи");
    module->setProcessValue(10);
    module->finish();
    module->finish();
    EXPECT_TRUE(windowsTitled("Поиск записи в таблице").isEmpty());

    // Hostile texts and counts.
    module->setNameProcess(nullptr, 100, nullptr);
    module->nextProc(nullptr, 5);
    module->nextProc("abc", -1);
    // A count of zero, and a negative one below, must not end up as the divisor when steps are
    // turned into percent.
    module->setProcessValue(0);
    for (int i = 0; i < 1000; ++i)
        module->step();
    module->setProcessValue(-5);
    for (int i = 0; i < 1000; ++i)
        module->step();
    module->finish();

    // Opened twice: the second window replaces the first.
    module->open("Поиск записи в таблице", nullptr);
    module->open("Поиск записи в таблице", &owner);
    // The two openings differ in their owner, so the parent checked below tells which window is
    // left.
    ASSERT_EQ(windowsTitled("Поиск записи в таблице").size(), 1);
    QWidget *window = windowsTitled("Поиск записи в таблице").front();
    EXPECT_EQ(window->parentWidget(), &owner);

    // More steps than announced: the bar stops at its end.
    module->setProcessValue(3);
    // Three steps fill the bar; the other seven must leave it at 100.
    for (int i = 0; i < 10; ++i) {
        pauseLongerThanThePaintInterval();
        module->step();
    }
    EXPECT_EQ(window->findChild<QProgressBar *>("bar")->value(), 100);
    // A new count starts the bar again.
    module->setProcessValue(2);
    pauseLongerThanThePaintInterval();
    module->step();
    // One step of the two now announced: the ten steps made under the old count no longer matter.
    EXPECT_EQ(window->findChild<QProgressBar *>("bar")->value(), 50);

    module->finish();
    module->finish();
    module->step();
    EXPECT_TRUE(windowsTitled("Поиск записи в таблице").isEmpty());
}

TEST_F(DocbridgeProgress, OwnerGoneWhileOpenIsHarmless)
{
    // Made with new because the test deletes it while the progress window, its child, is open.
    auto *mainWindow = new QWidget;
    mainWindow->show();
    module->open("Открытие файла", mainWindow);
    ASSERT_EQ(windowsTitled("Открытие файла").size(), 1);
    QPointer<QWidget> window = windowsTitled("Открытие файла").front();
    delete mainWindow; // takes the progress window with it
    EXPECT_TRUE(window.isNull());
    // These calls come after the window was deleted from outside the module, so the module has to
    // notice that and not use its old pointer.
    module->stage("Загрузка таблицы");
    module->setProcessValue(10);
    for (int i = 0; i < 10; ++i)
        module->step();
    module->finish();
}

TEST_F(DocbridgeProgress, UnloadingClosesAnOpenWindowAndReallyUnloads)
{
    module->open("Поиск записи в таблице", &owner);
    // One step of a hundred leaves the window open in the middle of its work when the module is
    // released.
    module->setProcessValue(100);
    module->step();
    ASSERT_EQ(windowsTitled("Поиск записи в таблице").size(), 1);
    QPointer<QWidget> window = windowsTitled("Поиск записи в таблице").front();

    // A command that failed before Finish still releases the module.
    module->release();
    EXPECT_FALSE(moduleStillLoaded());
    // The window's code lives in the module. A window that outlasted the unloading would run code
    // that is no longer there at its next event.
    EXPECT_TRUE(window.isNull());
    QApplication::processEvents(); // nothing of the module is left to run
    // Paints the owner at once, which would bring out anything the closed window left attached to
    // it.
    owner.repaint();

    // Loaded again, it works as before.
    module = std::make_unique<DocbridgeModule>();
    ASSERT_TRUE(module->complete()) << ModuleHandle::lastError().toStdString();
    module->open("Сортировка таблицы", &owner);
    EXPECT_EQ(windowsTitled("Сортировка таблицы").size(), 1);
    module->finish();
    EXPECT_TRUE(windowsTitled("Сортировка таблицы").isEmpty());
}

} // namespace
