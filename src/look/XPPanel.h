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

    QString Caption() const { return mCaption; }
    void SetCaption(const QString &caption);
    // The background; follows the parent's colour until it is set.
    QColor Color() const;
    void SetColor(const QColor &colour);
    // The font's colour (the text colour of the caption and of children
    // that take the panel's font).
    QColor FontColor() const;
    void SetFontColor(const QColor &colour);
    QColor BorderColor() const { return mBorderColor; }
    void SetBorderColor(const QColor &colour);
    int BorderWidth() const { return mBorderWidth; }
    void SetBorderWidth(int width);   // clamped to 1 .. 10
    TCaptionAlignment CaptionAlignment() const { return mAlignment; }
    void SetCaptionAlignment(TCaptionAlignment alignment);
    int CaptionOffset() const { return mCaptionOffset; }
    void SetCaptionOffset(int offset); // clamped to 1 .. 30
    int CornersOffset() const { return mCornersOffset; }
    void SetCornersOffset(int offset); // clamped to 1 .. 30

    QMenu *PopupMenu() const { return mPopupMenu; }
    void SetPopupMenu(QMenu *menu) { mPopupMenu = menu; }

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
    QString mCaption;
    QColor mBorderColor{215, 216, 184};
    int mBorderWidth = 1;
    TCaptionAlignment mAlignment;
    int mCaptionOffset = 10;
    int mCornersOffset = 10;
    int mAccessKeyId = 0;
    QPointer<QMenu> mPopupMenu;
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
