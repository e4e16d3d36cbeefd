/*
 * Turns the application's tooltip requests into hints, drawn either by a custom framed window or
 * by Qt's own tooltip in the same font. An event filter on the application object catches each
 * tooltip request, picks the short or whole text and passes it on; it also sees the leave, hide,
 * click, key and wheel events that dismiss the custom window. That window measures the text, fits
 * itself to the screen, shows itself and starts a timer that hides it. Measuring and painting
 * share one layout routine, so the lines break alike in both. One filter is installed at a time.
 */
#include "look/XPHintWindow.h"

#include "look/Hints.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <memory>

// A line break of two different characters counts once, two equal ones count twice: "a", CR, LF,
// CR, LF, "b" gives two line feeds, and LF LF stays two.
QString HintDisplayText(const QString &hint)
{
    QString text;
    text.reserve(hint.size());
    for (qsizetype i = 0; i < hint.size(); ++i) {
        const QChar c = hint.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (i + 1 < hint.size() && hint.at(i + 1) != c
                && (hint.at(i + 1) == QLatin1Char('\n') || hint.at(i + 1) == QLatin1Char('\r')))
                ++i;
            text.append(QLatin1Char('\n'));
            continue;
        }
        text.append(c);
    }
    return text;
}

// ---------------------------------------------------------------------------

TXPHintWindow::TXPHintWindow(bool xpSystem) : QWidget(nullptr, CreateParams(xpSystem)), m_xp(xpSystem)
{
    // Showing a hint must not take activation away from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(HintFont());
    setPalette(QToolTip::palette());
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &TXPHintWindow::ReleaseHint);
}

QFont TXPHintWindow::HintFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    return font;
}

quint32 TXPHintWindow::ClassStyle(bool xpSystem)
{
    // The platform's hint window asks for a saved-under popup; the XP look
    // adds the drop shadow and the input-method style.
    constexpr quint32 CS_SAVEBITS = 0x0800;
    return CS_SAVEBITS | (xpSystem ? CS_DROPSHADOW | CS_IME : 0u);
}

Qt::WindowFlags TXPHintWindow::CreateParams(bool xpSystem)
{
    Qt::WindowFlags flags = Qt::ToolTip | Qt::BypassGraphicsProxyWidget | Qt::FramelessWindowHint;
    // Derived from the class style, so the shadow is decided in one place.
    if (!(ClassStyle(xpSystem) & CS_DROPSHADOW))
        flags |= Qt::NoDropShadowWindowHint;
    return flags;
}

namespace {

// The hint's lines: broken at its line breaks, wrapped at word boundaries
// to MaxWidth, and set one font height apart (as the system sets them; the
// font's own line spacing may be less than its height). Returns the text's
// extent.
QSize LayOutHint(QTextLayout &layout, int maxWidth)
{
    QString text = HintDisplayText(layout.text());
    // QTextLayout lays out a single paragraph and breaks at the line separator character, not at a
    // line feed.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(text);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const int lineHeight = QFontMetrics(layout.font()).height();
    qreal width = 0;
    int y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(maxWidth);
        line.setPosition(QPointF(0, y));
        width = std::max(width, line.naturalTextWidth());
        y += lineHeight;
    }
    layout.endLayout();
    // The width is rounded up so that laying the text out again at this width, as painting does,
    // does not wrap a line earlier.
    return QSize(int(std::ceil(width)), y);
}

int HintMaxWidth()
{
    // Without a screen a fixed width stands in, so wrapping still has a limit.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->geometry().width();
    return 1024;
}

} // namespace

QSize TXPHintWindow::CalcHintRect(const QString &hint) const
{
    QTextLayout layout(hint, font());
    const QSize extent = LayOutHint(layout, HintMaxWidth());
    // The margins are 3 pixels left and right and 2 above and below, matching the text origin (3,
    // 2) in paintEvent. Text of 100 by 13 gives a window of 106 by 17. Change both places
    // together.
    return QSize(extent.width() + 6, extent.height() + 4);
}

void TXPHintWindow::ActivateHint(const QPoint &where, const QString &hint)
{
    m_text = hint;
    const QSize size = CalcHintRect(hint);
    QPoint at = where;
    // A point outside every screen yields null; the primary screen is used then.
    const QScreen *screen = QGuiApplication::screenAt(where);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1. With an area 1920 wide from 0, a
        // hint 100 wide asked for at x 1900 would end at 2000 and moves to 1820.
        if (at.x() + size.width() > area.right() + 1)
            at.setX(area.right() + 1 - size.width());
        if (at.y() + size.height() > area.bottom() + 1)
            at.setY(area.bottom() + 1 - size.height());
        // Left and top are applied last, so a hint larger than the area keeps its beginning
        // visible and overflows right or down.
        at.setX(std::max(at.x(), area.left()));
        at.setY(std::max(at.y(), area.top()));
    }
    setGeometry(QRect(at, size));
    show();
    raise();
    update();
    // Starting a running timer restarts it, so a new hint gets its full time even when it replaces
    // another.
    m_hideTimer.start(HintHidePause);
}

void TXPHintWindow::ReleaseHint()
{
    m_hideTimer.stop();
    hide();
}

void TXPHintWindow::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    const QRect all = rect();
    // The client area: the hint's own background and text.
    canvas.fillRect(all, palette().color(QPalette::Inactive, QPalette::ToolTipBase));
    canvas.setPen(palette().color(QPalette::Inactive, QPalette::ToolTipText));
    canvas.setFont(font());
    QTextLayout layout(m_text, font());
    // Takes off the 6 pixels CalcHintRect added; the lower limit keeps the line width positive in
    // a very narrow window.
    LayOutHint(layout, std::max(all.width() - 6, 1));
    layout.draw(&canvas, QPointF(3, 2));
    // The frame: a flat, one-colour edge on all four sides of the window.
    const QColor frame = FrameColor();
    canvas.fillRect(0, 0, all.width(), 1, frame);
    canvas.fillRect(0, all.height() - 1, all.width(), 1, frame);
    canvas.fillRect(0, 0, 1, all.height(), frame);
    canvas.fillRect(all.width() - 1, 0, 1, all.height(), frame);
}

// ---------------------------------------------------------------------------

namespace {

// A whole hint on the widget itself or on the action a tool button shows.
bool HasWholeHint(const QWidget *widget)
{
    if (IsWholeHint(widget))
        return true;
    if (const auto *button = qobject_cast<const QToolButton *>(widget))
        return IsWholeHint(button->defaultAction());
    return false;
}

// Catches every tooltip request of the application and shows the short hint
// (or the whole one) in the chosen window.
class THintFilter : public QObject
{
public:
    // The platform's tooltip font is saved here before the body replaces it, so that the
    // destructor can put it back.
    explicit THintFilter(bool xp) : m_xp(xp), m_platformFont(QToolTip::font())
    {
        if (m_xp)
            m_window = std::make_unique<TXPHintWindow>(true);
        else
            QToolTip::setFont(TXPHintWindow::HintFont());
    }

    ~THintFilter() override
    {
        if (!m_xp)
            QToolTip::setFont(m_platformFont);
    }

    TXPHintWindow *Window() const { return m_window.get(); }

protected:
    // Returning true ends the handling of a tooltip request; the events that merely dismiss a hint
    // return false and still reach their receivers.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ToolTip: {
            QWidget *widget = qobject_cast<QWidget *>(watched);
            if (!widget || widget->toolTip().isEmpty())
                return false; // the widget's own handling, then its parent's
            const QString hint = HasWholeHint(widget) ? widget->toolTip() : ShortHint(widget->toolTip());
            const auto *help = static_cast<QHelpEvent *>(event);
            // A tooltip with no short part shows nothing, takes down the hint on display and is
            // still used up.
            if (hint.isEmpty()) {
                Hide();
                return true;
            }
            if (m_window) {
                m_owner = widget;
                // Moved 2 right and 16 down from the pointer so that the pointer does not cover
                // the text.
                m_window->ActivateHint(help->globalPos() + QPoint(2, 16), hint);
            } else {
                QString text = HintDisplayText(hint);
                // QToolTip would interpret text that looks like markup. Converting it escapes the
                // tags and keeps spaces and line breaks, so "<b>" appears as typed.
                if (Qt::mightBeRichText(text))
                    text = Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
                QToolTip::showText(help->globalPos(), text, widget, QRect(), widget->toolTipDuration());
            }
            return true;
        }
        case QEvent::Leave:
        case QEvent::Hide:
            // Other widgets leaving or hiding do not matter. With Qt's own tooltip no owner is
            // recorded, so this never matches.
            if (watched == m_owner)
                Hide();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::ApplicationDeactivate:
            Hide();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Hide()
    {
        // The window's timer may have hidden it already while the owner is still recorded; then
        // just the owner is cleared.
        if (m_window && m_window->isVisible())
            m_window->ReleaseHint();
        m_owner = nullptr;
    }

    bool m_xp;
    QFont m_platformFont;
    // Null when Qt's own tooltip is used; eventFilter chooses its path by this.
    std::unique_ptr<TXPHintWindow> m_window;
    // Becomes null by itself if the widget is destroyed while its hint is up.
    QPointer<QWidget> m_owner;
};

THintFilter *installedFilter = nullptr;

} // namespace

void InstallHintWindow(bool xpSystem)
{
    // The old filter must go first: its destructor restores the platform font, which the new
    // filter then saves. In the other order the hint font would be saved as the platform's.
    UninstallHintWindow();
    installedFilter = new THintFilter(xpSystem);
    qApp->installEventFilter(installedFilter);
}

void UninstallHintWindow()
{
    if (!installedFilter)
        return;
    qApp->removeEventFilter(installedFilter);
    delete installedFilter;
    installedFilter = nullptr;
}

TXPHintWindow *ApplicationHintWindow() { return installedFilter ? installedFilter->Window() : nullptr; }
