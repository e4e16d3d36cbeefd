#pragma once

// TXPPanel: a rounded frame with an optional caption inside it; it holds
// other controls. TXPCustomPanel carries what the panel and the group box
// (XPGroupBox.h) share: their properties, clamps and message handling.

#include "look/XPCaption.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <QMenu>

class TXPCustomPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(XPLook::TCaptionAlignment CaptionAlignment READ CaptionAlignment WRITE SetCaptionAlignment)
    Q_PROPERTY(int CaptionOffset READ CaptionOffset WRITE SetCaptionOffset)
    Q_PROPERTY(int CornersOffset READ CornersOffset WRITE SetCornersOffset)
public:
    ~TXPCustomPanel() override;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    // The background; follows the parent's colour until it is set.
    QColor Color() const;
    void SetColor(const QColor &colour);
    // The font's colour (the text colour of the caption and of children
    // that take the panel's font).
    QColor FontColor() const;
    void SetFontColor(const QColor &colour);
    QColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(const QColor &colour);
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int width);   // clamped to 1 .. 10
    TCaptionAlignment CaptionAlignment() const { return m_alignment; }
    void SetCaptionAlignment(TCaptionAlignment alignment);
    int CaptionOffset() const { return m_captionOffset; }
    void SetCaptionOffset(int offset); // clamped to 1 .. 30
    int CornersOffset() const { return m_cornersOffset; }
    void SetCornersOffset(int offset); // clamped to 1 .. 30

    QMenu *PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(QMenu *menu) { m_popupMenu = menu; }

    // Width and height of the corner ellipse: |BorderWidth - CornersOffset - 1|.
    int CornerEllipse() const;

signals:
    void OnMouseEnter(QObject *Sender);
    void OnMouseLeave(QObject *Sender);

protected:
    TXPCustomPanel(TCaptionAlignment alignment, QSize newSize, QWidget *parent);

    // The rounded frame over Frame (exclusive right and bottom), filled with Color.
    void DrawRoundFrame(QPainter &canvas, const QRect &frame) const;

    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString m_caption;
    QColor m_borderColor{215, 216, 184};
    int m_borderWidth = 1;
    TCaptionAlignment m_alignment;
    int m_captionOffset = 10;
    int m_cornersOffset = 10;
    int m_accessKeyId = 0;
    QPointer<QMenu> m_popupMenu;
};

class TXPPanel : public TXPCustomPanel
{
    Q_OBJECT
public:
    explicit TXPPanel(QWidget *parent = nullptr);
    static constexpr QSize NewSize{185, 41};

protected:
    void paintEvent(QPaintEvent *event) override;
};
