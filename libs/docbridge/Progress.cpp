#include "Progress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QProgressBar>
#include <QStringDecoder>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

namespace docbridge::progress {

StepCounter g_counter;

namespace {

// At most one repaint in this many milliseconds.
constexpr qint64 kPaintInterval = 30;
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// The window. No Q_OBJECT and no signal connections: the module is unloaded
// after each command, and nothing of its code may stay behind in Qt. The
// window is deleted before that happens (Finish, or the unload hook below).
class ProgressWindow final : public QDialog
{
public:
    explicit ProgressWindow(QWidget *owner)
        : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName("DocbridgeProgress");
        setModal(true);
        setAutoFillBackground(true);
        QPalette look = palette();
        look.setColor(QPalette::Window, QColor(192, 220, 192));
        look.setColor(QPalette::WindowText, QColor(0, 83, 208));
        setPalette(look);

        stage = new QLabel(this);
        stage->setObjectName("stage");
        QFont font("Tahoma");
        font.setPixelSize(11);
        stage->setFont(font);

        bar = new QProgressBar(this);
        bar->setObjectName("bar");
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(true);

        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 10, 12, 12);
        layout->setSpacing(8);
        layout->addWidget(stage);
        layout->addWidget(bar);
        setFixedSize(380, 90);
    }

    QLabel *stage = nullptr;
    QProgressBar *bar = nullptr;

protected:
    // The program closes the window through Finish; the user cannot.
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
    void reject() override {}
};

struct State {
    QPointer<ProgressWindow> window;
    std::int64_t total = 0;
    int percent = 0;        // what the bar is to show
    QString stage;          // what the label is to show
    bool pending = false;   // the window shows something older
    bool everPainted = false;
    QElapsedTimer sincePaint;
};

// Plain pointer: nothing of the module runs at unload except unloadHook.
State *g_state = nullptr;

QString decode(QByteArrayView text)
{
    QStringDecoder decoder("windows-1251");
    return decoder.isValid() ? decoder.decode(text) : QString::fromLatin1(text);
}

ProgressWindow *liveWindow()
{
    return g_state ? g_state->window.data() : nullptr;
}

void processWindowEvents()
{
    // Window-system and posted events only (so the window gets mapped and
    // exposed); no user input, no timers of the program.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
                                    | QEventLoop::X11ExcludeTimers);
}

// Shows what is pending, unless the window was painted just now.
void paintIfDue()
{
    ProgressWindow *window = liveWindow();
    if (!window || !g_state->pending)
        return;
    if (g_state->everPainted && g_state->sincePaint.elapsed() < kPaintInterval)
        return;
    // The bar repaints itself inside setValue; hold that back so that the
    // whole window paints once.
    window->setUpdatesEnabled(false);
    window->bar->setValue(g_state->percent);
    if (window->stage->text() != g_state->stage)
        window->stage->setText(g_state->stage);
    window->setUpdatesEnabled(true);
    window->repaint();
    processWindowEvents();
    g_state->pending = false;
    g_state->everPainted = true;
    g_state->sincePaint.restart();
}

int percentOf(std::int64_t done, std::int64_t total)
{
    if (total <= 0)
        return 0;
    return static_cast<int>(std::min<std::int64_t>(100, done * 100 / total));
}

// The next count at which the percentage changes.
void scheduleNextCheck()
{
    const std::int64_t total = g_state ? g_state->total : 0;
    const int percent = percentOf(g_counter.done, total);
    if (!liveWindow() || total <= 0 || percent >= 100) {
        g_counter.nextCheck = kNever;
        return;
    }
    g_counter.nextCheck = ((percent + 1) * total + 99) / 100;
}

void destroyWindow()
{
    if (g_state) {
        delete g_state->window.data(); // now, not later: the module may be unloaded next
        delete g_state;
        g_state = nullptr;
    }
    g_counter = StepCounter{};
}

__attribute__((destructor)) void unloadHook()
{
    // Unloaded with the window still open (a command that failed before
    // Finish): close it, so that Qt keeps nothing of this module's code.
    // Without an application there is nothing to close (the process ends).
    if (g_state && QCoreApplication::instance())
        destroyWindow();
}

} // namespace

void open(QByteArrayView title, void *owner)
{
    destroyWindow();
    // Widgets need the application and its thread.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())
        || QThread::currentThread() != QCoreApplication::instance()->thread())
        return;

    QWidget *ownerWindow = owner ? static_cast<QWidget *>(owner)->window() : nullptr;
    g_state = new State;
    g_state->window = new ProgressWindow(ownerWindow);
    g_state->window->setWindowTitle(decode(title));
    g_state->window->show();
    processWindowEvents();
    if (ProgressWindow *window = liveWindow()) {
        window->repaint();
        g_state->everPainted = true;
        g_state->sincePaint.start();
    }
    scheduleNextCheck();
}

void setStage(QByteArrayView stage)
{
    if (!liveWindow())
        return;
    QString text = decode(stage);
    if (text != g_state->stage) {
        g_state->stage = std::move(text);
        g_state->pending = true;
        paintIfDue();
    }
}

void setTotal(std::int32_t steps)
{
    if (!liveWindow())
        return;
    g_state->total = std::max<std::int32_t>(steps, 0);
    g_counter.done = 0;
    if (g_state->percent != 0) {
        g_state->percent = 0;
        g_state->pending = true;
        paintIfDue();
    }
    scheduleNextCheck();
}

void stepReached()
{
    if (!liveWindow()) {
        g_counter.nextCheck = kNever;
        return;
    }
    const int percent = percentOf(g_counter.done, g_state->total);
    if (percent != g_state->percent) {
        g_state->percent = percent;
        g_state->pending = true;
    }
    paintIfDue();
    scheduleNextCheck();
}

void finish()
{
    destroyWindow();
}

} // namespace docbridge::progress
