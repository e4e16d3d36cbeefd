#include "editing/uAdd.h"

#include "editing/RecordOperations.h"
#include "look/FormLook.h"
#include "store/TableHistory.h"

#include <QPushButton>

TAddForm *AddForm = nullptr;

TAddForm::TAddForm(QWidget *parent)
    : TRecordForm("AddForm",
                  {QStringLiteral("Добавление записи"), QStringLiteral("Добавить!"), QStringLiteral("Добавление записи"),
                   QStringLiteral("Добавить"), QStringLiteral("Добавление записи"), imgAdd},
                  parent)
{
    AddForm = this;
    // Its designed place on the screen.
    move(366, 230);
}

TAddForm::~TAddForm()
{
    if (AddForm == this)
        AddForm = nullptr;
}

void TAddForm::ExitClick()
{
    const QStringList texts = Texts();
    bool added = false;
    {
        TableStepGroup step; // the record and the sort after it are undone as one
        added = AddEntry(texts[0], texts[1], texts[2], texts[3]);
        AutoSort.Apply();
    }
    // A refused record stays in the fields, to be corrected.
    if (added)
        ClearEdits();
    FocusFirstEdit();
    close();
}

void TAddForm::N3Click()
{
    ClearEdits();
    FocusFirstEdit();
    close();
}
