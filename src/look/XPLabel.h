#pragma once

// TXPLabel: a caption with an offset shadow, drawn on its parent (the label
// has no background of its own).

#include "look/XPCaption.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <QMenu>

class TXPLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(XPLook::TCaptionAlignment CaptionAlignment READ CaptionAlignment WRITE SetCaptionAlignment)
    Q_PROPERTY(QColor ForegroundColor READ ForegroundColor WRITE SetForegroundColor)
    Q_PROPERTY(QColor BackgroundColor READ BackgroundColor WRITE SetBackgroundColor)
    Q_PROPERTY(int Offset READ Offset WRITE SetOffset)
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE SetShowAccelChar)
public:
    explicit TXPLabel(QWidget *parent = nullptr);
    ~TXPLabel() override;

    static constexpr QSize NewSize{47, 14};

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    TCaptionAlignment CaptionAlignment() const { return m_alignment; }
    void SetCaptionAlignment(TCaptionAlignment alignment);
    QColor ForegroundColor() const { return m_foreground; }
    void SetForegroundColor(const QColor &colour);
    QColor BackgroundColor() const { return m_background; }
    void SetBackgroundColor(const QColor &colour);
    int Offset() const { return m_offset; }
    void SetOffset(int offset);
    // True: "&" in the caption marks the access key (a new label). False: the
    // caption is shown as it stands, every "&" included, and takes no access
    // key; for captions that show record data.
    bool ShowAccelChar() const { return m_showAccelChar; }
    void SetShowAccelChar(bool show);
    // True: the label is as tall as the font's full ascent, the marks above
    // capitals ("Ё", "Й") included, where a font's ascent leaves them out;
    // the caption moves down by that room. False (a new label): the font's
    // ascent.
    bool FullAscent() const { return m_fullAscent; }
    void SetFullAscent(bool full);
    // The pixels the marks above capitals rise beyond the font's ascent; 0
    // unless FullAscent.
    int MarkRoom() const;

    // The pop-up menu shown on a context click (not owned).
    QMenu *PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QMenu *menu) { m_popupMenu = menu; }

    // The size AutoSize gives: the caption's text width and height + Offset.
    QSize AutoSizeFor() const;

signals:
    void OnMouseEnter(QObject *Sender);
    void OnMouseLeave(QObject *Sender);
    void OnClick(QObject *Sender);
    void OnDblClick(QObject *Sender);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void AdjustBounds();

    QString m_caption;
    bool m_autoSize = true;
    TCaptionAlignment m_alignment = caLeft;
    QColor m_foreground{255, 255, 255};
    QColor m_background{16, 28, 136};
    int m_offset = 1;
    bool m_showAccelChar = true;
    bool m_fullAscent = false;
    int m_accessKeyId = 0;
    bool m_pressed = false;
    QPointer<QMenu> m_popupMenu;
};
