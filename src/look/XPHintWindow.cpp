#include "look/XPHintWindow.h"

#include "look/Hints.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>

#include <memory>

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

TXPHintWindow::TXPHintWindow(bool xpSystem) : QWidget(nullptr, CreateParams(xpSystem)), mXP(xpSystem)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(QToolTip::font());
    setPalette(QToolTip::palette());
    mHideTimer.setSingleShot(true);
    connect(&mHideTimer, &QTimer::timeout, this, &TXPHintWindow::ReleaseHint);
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
    if (!(ClassStyle(xpSystem) & CS_DROPSHADOW))
        flags |= Qt::NoDropShadowWindowHint;
    return flags;
}

QSize TXPHintWindow::CalcHintRect(const QString &hint) const
{
    const QFontMetrics fm(font());
    const QString text = HintDisplayText(hint);
    int maxWidth = 1024;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        maxWidth = screen->geometry().width();
    const QRect extent = fm.boundingRect(QRect(0, 0, maxWidth, 0), Qt::AlignLeft | Qt::TextWordWrap, text);
    return QSize(extent.width() + 6, extent.height() + 4);
}

void TXPHintWindow::ActivateHint(const QPoint &where, const QString &hint)
{
    mText = hint;
    const QSize size = CalcHintRect(hint);
    QPoint at = where;
    const QScreen *screen = QGuiApplication::screenAt(where);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        if (at.x() + size.width() > area.right() + 1)
            at.setX(area.right() + 1 - size.width());
        if (at.y() + size.height() > area.bottom() + 1)
            at.setY(area.bottom() + 1 - size.height());
        at.setX(std::max(at.x(), area.left()));
        at.setY(std::max(at.y(), area.top()));
    }
    setGeometry(QRect(at, size));
    show();
    raise();
    update();
    mHideTimer.start(HintHidePause);
}

void TXPHintWindow::ReleaseHint()
{
    mHideTimer.stop();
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
    canvas.drawText(QRect(3, 2, all.width() - 6, all.height() - 4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                    HintDisplayText(mText));
    // The frame: a flat, one-colour edge on all four sides of the window.
    const QColor frame = FrameColor();
    canvas.fillRect(0, 0, all.width(), 1, frame);
    canvas.fillRect(0, all.height() - 1, all.width(), 1, frame);
    canvas.fillRect(0, 0, 1, all.height(), frame);
    canvas.fillRect(all.width() - 1, 0, 1, all.height(), frame);
}

// ---------------------------------------------------------------------------

namespace {

// Catches every tooltip request of the application and shows the short hint
// in the chosen window.
class THintFilter : public QObject
{
public:
    explicit THintFilter(bool xp) : mXP(xp)
    {
        if (mXP)
            mWindow = std::make_unique<TXPHintWindow>(true);
    }

    TXPHintWindow *Window() const { return mWindow.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ToolTip: {
            QWidget *widget = qobject_cast<QWidget *>(watched);
            if (!widget || widget->toolTip().isEmpty())
                return false; // the widget's own handling, then its parent's
            const QString hint = ShortHint(widget->toolTip());
            const auto *help = static_cast<QHelpEvent *>(event);
            if (hint.isEmpty()) {
                Hide();
                return true;
            }
            if (mWindow) {
                mOwner = widget;
                mWindow->ActivateHint(help->globalPos() + QPoint(2, 16), hint);
            } else {
                QString text = HintDisplayText(hint);
                if (Qt::mightBeRichText(text))
                    text = Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
                QToolTip::showText(help->globalPos(), text, widget, QRect(), widget->toolTipDuration());
            }
            return true;
        }
        case QEvent::Leave:
        case QEvent::Hide:
            if (watched == mOwner)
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
        if (mWindow && mWindow->isVisible())
            mWindow->ReleaseHint();
        mOwner = nullptr;
    }

    bool mXP;
    std::unique_ptr<TXPHintWindow> mWindow;
    QPointer<QWidget> mOwner;
};

THintFilter *installedFilter = nullptr;

} // namespace

void InstallHintWindow(bool xpSystem)
{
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
