#include "look/BoldText.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <algorithm>

namespace {

// Letters with many stems, Cyrillic and Latin, lower and upper case.
const QString &InkSample()
{
    static const QString sample = QStringLiteral("ЖШЩМНжшщмнWMHwmh");
    return sample;
}

// The darkness of Sample drawn black on white in Font: the sum over the
// pixels of 255 - grey.
qint64 InkOf(const QFont &font, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter canvas(&image);
        canvas.setFont(font);
        canvas.setPen(Qt::black);
        canvas.drawText(QRect(QPoint(2, 0), size), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, InkSample());
    }
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ink += 255 - qGray(line[x]);
    }
    return ink;
}

} // namespace

bool BoldNeedsOverstrike(const QFont &font)
{
    if (!font.bold())
        return false;
    static QHash<QFont, bool> decided;
    const auto known = decided.constFind(font);
    if (known != decided.cend())
        return known.value();

    QFont regular = font;
    regular.setWeight(QFont::Normal);
    const QFontMetrics boldMetrics(font);
    const QFontMetrics regularMetrics(regular);
    const QSize size(std::max(boldMetrics.horizontalAdvance(InkSample()), regularMetrics.horizontalAdvance(InkSample())) + 6,
                     std::max(boldMetrics.height(), regularMetrics.height()) + 2);
    // A real bold face carries a third to two thirds more ink than its
    // regular face; one within a fifth of it does not read as bold.
    const bool light = InkOf(font, size) * 5 < InkOf(regular, size) * 6;
    decided.insert(font, light);
    return light;
}

int BoldOverhang(const QFont &font) { return BoldNeedsOverstrike(font) ? 1 : 0; }

void DrawOverstruckText(QPainter &canvas, const QRect &rect, int flags, const QString &text, bool overstrike)
{
    canvas.drawText(rect, flags, text);
    if (overstrike)
        canvas.drawText(rect.translated(1, 0), flags, text);
}
