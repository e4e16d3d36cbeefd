#pragma once

// Small helpers of the look tests: rendering into images and reading pixels.

#include "look/Office2003Menus.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRect>

#include <algorithm>
#include <functional>

namespace LookTest {

inline QColor Pixel(const QImage &image, int x, int y) { return QColor(image.pixel(x, y)); }

// The bounding box of the pixels that Match.
inline QRect BoundsOf(const QImage &image, const std::function<bool(QColor)> &match, QRect within = QRect())
{
    if (within.isNull())
        within = image.rect();
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (match(Pixel(image, x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (left == INT_MAX)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

inline int CountOf(const QImage &image, const std::function<bool(QColor)> &match, QRect within = QRect())
{
    if (within.isNull())
        within = image.rect();
    int count = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            count += match(Pixel(image, x, y)) ? 1 : 0;
    return count;
}

// The ink of dark text on a light ground of grey level Paper: over the
// pixels of Within, the sum of how much darker than the ground each is.
inline qint64 Ink(const QImage &image, QRect within = QRect(), int paper = 255)
{
    if (within.isNull())
        within = image.rect();
    qint64 ink = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            ink += std::max(0, paper - qGray(image.pixel(x, y)));
    return ink;
}

// A 16 x 16 icon of one colour with a white border row and column (the
// white ones are what a greyed image leaves out).
inline QIcon SolidIcon(const QColor &colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    for (int i = 0; i < 16; ++i) {
        image.setPixel(i, 0, qRgb(255, 255, 255));
        image.setPixel(0, i, qRgb(255, 255, 255));
    }
    return QIcon(QPixmap::fromImage(image));
}

// One item drawn into an image of Canvas size (background magenta).
inline QImage RenderItem(const TOffice2003Menu &painter, const TMenuItem &item, const QRect &r,
                         TOwnerDrawState state, QSize canvas = QSize())
{
    if (canvas.isEmpty())
        canvas = QSize(r.right() + 1, r.bottom() + 1);
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    painter.DrawItem(item, p, r, state);
    p.end();
    return image;
}

inline bool IsMagenta(QColor c) { return c == QColor(255, 0, 255); }

} // namespace LookTest
