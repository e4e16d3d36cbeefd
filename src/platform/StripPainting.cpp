#include "platform/StripPainting.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolBar>

void PaintInStrips(QPainter &painter, const QRect &area, const std::function<void()> &paint)
{
    for (int left = area.left(); left <= area.right(); left += StripWidth) {
        painter.save();
        painter.setClipRect(QRect(left, area.top(), qMin(StripWidth, area.right() - left + 1), area.height()),
                            Qt::IntersectClip);
        paint();
        painter.restore();
    }
}

void TStripToolBar::paintEvent(QPaintEvent *event)
{
    if (isWindow()) {
        // A floating bar (the program's never are) as Qt paints it.
        QToolBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionToolBar option;
    initStyleOption(&option);
    QStyle *style = this->style();
    PaintInStrips(painter, event->rect(), [&] { style->drawControl(QStyle::CE_ToolBar, &option, &painter, this); });
    option.rect = style->subElementRect(QStyle::SE_ToolBarHandle, &option, this);
    if (option.rect.isValid())
        style->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter, this);
}
