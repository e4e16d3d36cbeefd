#include "platform/StripPainting.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionHeader>
#include <gtest/gtest.h>

TEST(StripPainting, StripsCoverTheAreaOnceEachNoWiderThanAStrip)
{
    QImage image(400, 50, QImage::Format_ARGB32_Premultiplied);
    for (const int width : {1, StripWidth - 1, StripWidth, StripWidth + 1, 5 * StripWidth + 7}) {
        QPainter painter(&image);
        painter.setClipRect(QRect(0, 0, 400, 40)); // the clip the painter had stays in force
        const QRect area(3, 5, width, 60);
        QList<QRect> strips;
        PaintInStrips(painter, area, [&] { strips.append(painter.clipBoundingRect().toAlignedRect()); });
        EXPECT_EQ(strips.size(), (width + StripWidth - 1) / StripWidth) << width;
        QRegion covered;
        for (const QRect &strip : strips) {
            EXPECT_LE(strip.width(), StripWidth) << width;
            EXPECT_TRUE(covered.intersected(strip).isEmpty()) << width;
            covered += strip;
        }
        EXPECT_EQ(covered, QRegion(area.intersected(QRect(0, 0, 400, 40)))) << width;
        EXPECT_FALSE(painter.hasClipping() && painter.clipBoundingRect() != QRectF(0, 0, 400, 40)) << "clip restored";
    }
}

// The strips change how the face is drawn, not what it looks like: the same
// pixels as Qt's own tool bar in the same window.
TEST(StripPainting, AToolBarLooksLikeQtsOwn)
{
    const auto grabBar = [](QToolBar *bar) {
        QMainWindow window;
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setFixedHeight(30);
        bar->addAction(QStringLiteral("Создать"));
        bar->addSeparator();
        bar->addAction(QStringLiteral("Открыть"));
        window.addToolBar(bar);
        window.resize(794, 200);
        window.show();
        QCoreApplication::processEvents();
        return bar->grab().toImage();
    };
    const QImage qts = grabBar(new QToolBar);
    const QImage strips = grabBar(new TStripToolBar);
    ASSERT_EQ(strips.size(), qts.size());
    ASSERT_GT(qts.width(), 10 * StripWidth);
    EXPECT_TRUE(strips == qts);
}

// A header cell drawn in strips has the pixels the style gives it in one go,
// at every width, in every place of the header.
TEST(StripPainting, AHeaderCellLooksLikeTheStylesOwn)
{
    QWidget header;
    for (const auto position : {QStyleOptionHeader::Beginning, QStyleOptionHeader::Middle, QStyleOptionHeader::End,
                                QStyleOptionHeader::OnlyOneSection}) {
        for (int width = 1; width <= 5 * StripWidth + 3; ++width) {
            QImage whole(width + 9, 30, QImage::Format_ARGB32_Premultiplied);
            whole.fill(Qt::magenta);
            QImage strips = whole.copy();
            QStyleOptionHeader option;
            option.initFrom(&header);
            option.state |= QStyle::State_Enabled;
            option.rect = QRect(4, 3, width, 19);
            option.position = position;
            {
                QPainter painter(&whole);
                header.style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, &header);
            }
            {
                QPainter painter(&strips);
                DrawHeaderSectionInStrips(painter, option, &header);
            }
            ASSERT_TRUE(strips == whole) << "width " << width << ", place " << int(position);
        }
    }
}
