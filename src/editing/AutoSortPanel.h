#pragma once

#include "look/LazyParts.h"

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

    // The controls are parts of Form, made with its parts.
    explicit TAutoSortPanel(TLazyParts *form)
        : More(form), Bevel1(form), Panel1(form), Sorting(form), SortList(form), DirectionList(form)
    {
    }

    // Makes the controls on Form: More at MoreAt (hint MoreHint), the
    // separator line at PanelTop - 6 and the panel at PanelTop, both Width
    // wide from x 8.
    void Create(QWidget *form, QPoint moreAt, const QString &moreHint, int panelTop, int width);

    // Shows or hides the panel; the button says what the next click does.
    void MoreClick();
    // ApplyAutoSort with these controls.
    void Apply() const;

    TPart<QPushButton> More;
    TPart<QFrame> Bevel1;
    TPart<TXPPanel> Panel1;
    TPart<QCheckBox> Sorting;
    TPart<QComboBox> SortList;
    TPart<QComboBox> DirectionList;
};
