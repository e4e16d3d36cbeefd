#pragma once

#include "editing/RecordForm.h"

#include <optional>

// The change dialog: opens on the main table's current row and, after a
// confirmation, passes the edited texts to ChangeEntry.
class TChangeForm : public TRecordForm
{
    Q_OBJECT
public:
    explicit TChangeForm(QWidget *parent = nullptr);
    ~TChangeForm() override;

    void ExitClick() override;
    void N3Click() override;

protected:
    void FormShow() override;

private:
    // A change the checks refused: the row, what it held then and what the
    // user typed. Reopened on that row while it still holds the same, the
    // dialog shows the typed texts again instead of the record.
    struct Refused {
        int row = 0;
        QStringList cells;
        QStringList typed;
    };
    std::optional<Refused> m_refused;
};

// The change dialog, once created; nullptr before and after.
extern TChangeForm *ChangeForm;
