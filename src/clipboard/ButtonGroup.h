#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class TButtonGroup;

// One button of a TButtonGroup: drawn with its caption's first line from
// near its left edge, vertically centred and cut with an ellipsis when too
// wide; the selected button of the group is drawn highlighted. Its hint is
// its whole caption, line breaks included.
class TGroupButton : public QAbstractButton
{
    Q_OBJECT
public:
    TGroupButton(TButtonGroup *group, int index);

    int Index() const { return m_index; }
    QString Caption() const { return m_caption; }
    bool Selected() const;
    // The line the button shows: the caption up to its first line break.
    QString ShownLine() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    friend class TButtonGroup;
    void SetCaption(const QString &caption);

    TButtonGroup *m_group;
    int m_index;
    QString m_caption;
};

// A vertical list of full-width buttons of one height, one of which can be
// the selected one. Clicking a button that is not the selected one reports
// its 0-based index (ButtonClicked), then selects it, then reports the click
// (Clicked); clicking the selected one reports only the click. Up and Down
// move the keyboard focus between the buttons, Space clicks.
class TButtonGroup : public QWidget
{
    Q_OBJECT
public:
    TButtonGroup(int count, int buttonHeight, QWidget *parent = nullptr);

    int Count() const { return int(m_buttons.size()); }
    int ButtonHeight() const { return m_buttonHeight; }
    TGroupButton *Button(int index) const { return m_buttons.value(index); }

    // The selected button's index, -1 for none. Setting the selection
    // reports nothing.
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);

    QString Caption(int index) const;
    // Sets the caption and the hint (the whole caption) of button index.
    void SetCaption(int index, const QString &caption);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void ButtonClicked(int index);
    void Clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TGroupButton;
    void ButtonPressed(int index);
    void MoveFocus(int from, int step);

    QList<TGroupButton *> m_buttons;
    int m_buttonHeight;
    int m_itemIndex = -1;
};
