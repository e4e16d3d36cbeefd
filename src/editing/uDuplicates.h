#pragma once

#include "editing/Duplicates.h"
#include "look/FormDialog.h"

#include <QSet>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The duplicates window: the groups of records that are probably one person
// or firm, each with its rows and the reason; «Объединить» merges the
// checked records of the current group into the first of them, «Пропустить»
// leaves the group alone. Created once and only hidden.
class TDuplicatesForm : public TFormDialog
{
    Q_OBJECT
public:
    explicit TDuplicatesForm(QWidget *parent = nullptr);
    ~TDuplicatesForm() override;

    // Looks for the groups in the main table again, then opens modally.
    void Open();

    // Selects a record of the main table; filled by the main window's side.
    std::function<void(int row)> ShowRecord;

    TPart<QLabel> lblGroups{this};
    TPart<QTreeWidget> tvGroups{this};
    TPart<QPushButton> btnMerge{this}, btnSkip{this}, btnClose{this};

    void MergeClick();
    void SkipClick();
    // The groups found, as the window lists them (skipped ones left out).
    const QList<DuplicateGroup> &Groups() const { return m_groups; }
    // The group of the current item; -1 when there is none.
    int CurrentGroup() const;

protected:
    void BuildParts() override;

private:
    void Refresh();
    void UpdateButtons();
    QString GroupKey(const DuplicateGroup &group) const;
    void ItemDoubleClicked(QTreeWidgetItem *item);

    QList<DuplicateGroup> m_groups;
    QSet<QString> m_skipped; // the records of skipped groups, by their texts
};

// The duplicates window, once created; nullptr before and after.
extern TDuplicatesForm *DuplicatesForm;
