#pragma once

#include <QColor>
#include <QWidget>

// A horizontal bar gauge: the part of its width that Progress fills between
// MinValue and MaxValue, drawn in ForeColor over BackColor, with the
// percentage done as text in its middle.
class TGauge : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Progress READ Progress WRITE SetProgress)
public:
    explicit TGauge(QWidget *parent = nullptr);

    int MinValue() const { return m_min; }
    int MaxValue() const { return m_max; }
    void SetRange(int minValue, int maxValue);
    int Progress() const { return m_progress; }
    void SetProgress(int progress); // kept within the range
    QColor BackColor() const { return m_back; }
    void SetBackColor(const QColor &colour);
    QColor ForeColor() const { return m_fore; }
    void SetForeColor(const QColor &colour);
    bool ShowText() const { return m_showText; }
    void SetShowText(bool show);

    // Whole percent done, rounded down: 3 of 32 is 9.
    int PercentDone() const;
    // What the gauge writes: "9%".
    QString Text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_min = 0;
    int m_max = 100;
    int m_progress = 0;
    QColor m_back = Qt::white;
    QColor m_fore = Qt::black;
    bool m_showText = true;
};
