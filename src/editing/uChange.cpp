#include "editing/uChange.h"

#include "editing/RecordOperations.h"
#include "look/FormLook.h"
#include "platform/MessageBoxes.h"
#include "store/RecordTable.h"
#include "store/TableHistory.h"

TChangeForm *ChangeForm = nullptr;

namespace {

QStringList RecordCells(int row)
{
    QStringList cells;
    for (int c = FIOColumn; c <= NoteColumn; ++c)
        cells.append(Table().cell(c, row));
    return cells;
}

} // namespace

TChangeForm::TChangeForm(QWidget *parent)
    : TRecordForm("ChangeForm",
                  {QStringLiteral("Изменение записи"), QStringLiteral("Изменить"), QStringLiteral("Изменение записи"),
                   QStringLiteral("Изменить"), QStringLiteral("Изменить запись"), imgEdit},
                  parent)
{
    ChangeForm = this;
    CentreOnScreen(this);
}

TChangeForm::~TChangeForm()
{
    if (ChangeForm == this)
        ChangeForm = nullptr;
}

void TChangeForm::FormShow()
{
    const int row = Table().row();
    const QStringList cells = RecordCells(row);
    if (m_refused && m_refused->row == row && m_refused->cells == cells) {
        SetTexts(m_refused->typed);
        return;
    }
    m_refused.reset();
    SetTexts(cells);
}

void TChangeForm::ExitClick()
{
    const QString caption = QStringLiteral("Изменение записи");
    bool keepTyped = false;
    if (MessageBoxes::ask(QStringLiteral("Произвести изменение данных выделенной строки на новые?"), caption)) {
        const int row = Table().row();
        const QStringList typed = Texts();
        const QStringList before = RecordCells(row);
        TableStepGroup step; // the change and the sort after it are undone as one
        const bool changed = ChangeEntry(typed[0], typed[1], typed[2], typed[3], row);
        if (!changed) {
            m_refused = Refused{row, before, typed};
            keepTyped = true;
        } else {
            m_refused.reset();
        }
        AutoSort.Apply();
    } else {
        MessageBoxes::show(QStringLiteral("Изменение записи отклонено пользователем"), caption, MsgIcon::Information);
        m_refused.reset();
    }
    if (!keepTyped)
        ClearEdits();
    FocusFirstEdit();
    close();
}

// The edits need no emptying here, because FormShow sets their texts at the next opening.
void TChangeForm::N3Click()
{
    FocusFirstEdit();
    close();
}
