#pragma once

#include "editing/RecordForm.h"

// The add dialog: a new record for AddEntry. Its fields keep what they hold
// from one opening to the next; they are emptied after a record was added
// and by "Выход".
class TAddForm : public TRecordForm
{
    Q_OBJECT
public:
    explicit TAddForm(QWidget *parent = nullptr);
    ~TAddForm() override;

    void ExitClick() override;
    void N3Click() override;
};

// The add dialog, once created; nullptr before and after.
extern TAddForm *AddForm;
