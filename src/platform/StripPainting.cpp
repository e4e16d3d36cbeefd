#include "platform/StripPainting.h"

#include <QApplication>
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

void DrawHeaderSectionInStrips(QPainter &painter, QStyleOptionHeader option, const QWidget *widget)
{
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect cell = option.rect;
    const QStyleOptionHeader::SectionPosition position = option.position;
    for (int left = cell.left(), width = 0; left <= cell.right(); left += width) {
        const int rest = cell.right() - left + 1;
        width = rest > 2 * StripWidth ? StripWidth : rest;
        option.rect = QRect(left, cell.top(), width, cell.height());
        option.position = width == rest ? position : QStyleOptionHeader::End;
        style->drawControl(QStyle::CE_HeaderSection, &option, &painter, widget);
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
