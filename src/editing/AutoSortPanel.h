#pragma once

#include <QPoint>
#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class QWidget;
class TXPPanel;

// What the add, change and delete dialogs share for their automatic sort:
// the "Больше >>" button, a separator line and the options panel Panel1
// (hidden at start) with the check box Sorting and the lists SortList and
// DirectionList. The form keeps the panel's room at its bottom whether or
// not the panel is shown.
class TAutoSortPanel
{
public:
    static constexpr int PanelHeight = 62;

    // Makes the controls on Form: More at MoreAt (hint MoreHint), the
    // separator line at PanelTop - 6 and the panel at PanelTop, both Width
    // wide from x 8.
    void Create(QWidget *form, QPoint moreAt, const QString &moreHint, int panelTop, int width);

    // Shows or hides the panel; the button says what the next click does.
    void MoreClick();
    // ApplyAutoSort with these controls.
    void Apply() const;

    QPushButton *More = nullptr;
    QFrame *Bevel1 = nullptr;
    TXPPanel *Panel1 = nullptr;
    QCheckBox *Sorting = nullptr;
    QComboBox *SortList = nullptr;
    QComboBox *DirectionList = nullptr;
};
