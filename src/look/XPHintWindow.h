#pragma once

// TXPHintWindow: the program's tooltip window on XP systems, with a flat
// one-pixel frame and a drop shadow. InstallHintWindow chooses at start-up
// whether tooltips are shown in it or in Qt's own tooltip window; either way
// in the program's font, and only the short part of a hint (before "|") is
// shown, unless the hint is a whole hint (Hints.h).

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class TXPHintWindow : public QWidget
{
    Q_OBJECT
public:
    // Window-class styles the window asks for on XP systems.
    static constexpr quint32 CS_IME = 0x00010000;
    static constexpr quint32 CS_DROPSHADOW = 0x00020000;

    explicit TXPHintWindow(bool xpSystem);

    // The class style of the window: the hint window's own, plus the drop
    // shadow and input-method styles on XP systems.
    static quint32 ClassStyle(bool xpSystem);
    // The window's creation parameters on this platform: a tooltip window;
    // without the drop-shadow style it asks the window system for no shadow.
    static Qt::WindowFlags CreateParams(bool xpSystem);
    // The colour of the flat frame.
    static QColor FrameColor() { return QColor(128, 128, 128); }
    // The font of every hint: the program's, Tahoma 11 pixels.
    static QFont HintFont();
    // How long a hint stays up.
    static constexpr int HintHidePause = 2500;

    bool DropShadow() const { return m_xp; }
    QString Text() const { return m_text; }
    // The window's size for Hint: its text's extent + 6 wide, + 4 high.
    QSize CalcHintRect(const QString &hint) const;
    // Shows Hint with the window's top left at Where (kept on the screen).
    void ActivateHint(const QPoint &where, const QString &hint);
    void ReleaseHint();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_xp;
    QString m_text;
    QTimer m_hideTimer;
};

// Chooses the hint window for the whole application: XP (the TXPHintWindow)
// or the platform's own. Installing again replaces the earlier choice.
void InstallHintWindow(bool xpSystem);
void UninstallHintWindow();
// The XP hint window while it is installed, else null.
TXPHintWindow *ApplicationHintWindow();

// Hint texts break lines with CR LF or LF CR: made plain line feeds.
QString HintDisplayText(const QString &hint);
