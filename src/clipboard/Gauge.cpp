/*
 * Keeps a progress value inside a range and paints it as a bar with the percentage on top. The
 * setters store their value and schedule a repaint, and the painting derives the bar and the text
 * from the stored values each time.
 */
#include "clipboard/Gauge.h"

#include <QPainter>

TGauge::TGauge(QWidget *parent)
    : QWidget(parent)
{
}

void TGauge::SetRange(int minValue, int maxValue)
{
    m_min = minValue;
    // A maximum below the minimum is raised to it, because qBound needs its limits in order.
    m_max = qMax(minValue, maxValue);
    m_progress = qBound(m_min, m_progress, m_max);
    update();
}

void TGauge::SetProgress(int progress)
{
    progress = qBound(m_min, progress, m_max);
    if (progress == m_progress)
        return;
    m_progress = progress;
    update();
}

void TGauge::SetBackColor(const QColor &colour)
{
    m_back = colour;
    update();
}

void TGauge::SetForeColor(const QColor &colour)
{
    m_fore = colour;
    update();
}

void TGauge::SetShowText(bool show)
{
    m_showText = show;
    update();
}

int TGauge::PercentDone() const
{
    // An empty range would divide by zero below; it counts as 0 percent.
    if (m_max == m_min)
        return 0;
    return int(qint64(m_progress - m_min) * 100 / (m_max - m_min));
}

QString TGauge::Text() const { return QString::number(PercentDone()) + QLatin1Char('%'); }

void TGauge::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    const QRect all = rect();
    canvas.fillRect(all, m_back);
    const int range = m_max - m_min;
    // Widened to 64 bits before multiplying, then rounded down: 320 pixels at 8 of 32 give a bar
    // of 80.
    const int filled = range > 0 ? int(qint64(all.width()) * (m_progress - m_min) / range) : 0;
    const QRect bar(0, 0, filled, all.height());
    canvas.fillRect(bar, m_fore);
    if (!m_showText)
        return;
    // The text in the font's colour over the empty part and in the
    // background colour over the bar, so it reads on both.
    canvas.setFont(font());
    const QString text = Text();
    canvas.save();
    canvas.setClipRect(QRect(filled, 0, all.width() - filled, all.height()));
    canvas.setPen(palette().color(QPalette::WindowText));
    canvas.drawText(all, Qt::AlignCenter, text);
    canvas.restore();
    canvas.setClipRect(bar);
    canvas.setPen(m_back);
    canvas.drawText(all, Qt::AlignCenter, text);
}
