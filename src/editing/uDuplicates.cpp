#include "editing/uDuplicates.h"

#include "look/DialogDrag.h"
#include "look/FormLook.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"
#include "store/RecordTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TDuplicatesForm *DuplicatesForm = nullptr;

namespace {

const QString Caption = QStringLiteral("Поиск повторов");
constexpr int RowRole = Qt::UserRole;
constexpr int NumberColumnWidth = 70;

QString GroupsText(qsizetype count)
{
    return count == 0 ? QStringLiteral("Повторов не найдено")
                      : QStringLiteral("Найдено групп повторов: %1").arg(count);
}

} // namespace

TDuplicatesForm::TDuplicatesForm(QWidget *parent)
    : TFormDialog(parent)
{
    DuplicatesForm = this;
    setObjectName(QStringLiteral("DuplicatesForm"));
    setWindowTitle(Caption);
    setFixedSize(720, 440);
    CentreOnScreen(this);
    EnableDialogDrag(this);
}

void TDuplicatesForm::BuildParts()
{
    lblGroups = new QLabel(this);
    lblGroups->setObjectName(QStringLiteral("lblGroups"));

    tvGroups = new QTreeWidget(this);
    tvGroups->setObjectName(QStringLiteral("tvGroups"));
    tvGroups->setColumnCount(TableColumns);
    QStringList titles;
    for (const QString &title : ColumnTitles)
        titles.append(title);
    tvGroups->setHeaderLabels(titles);
    tvGroups->setRootIsDecorated(true);
    tvGroups->setUniformRowHeights(true);
    tvGroups->setSelectionMode(QAbstractItemView::SingleSelection);
    tvGroups->header()->setStretchLastSection(true);
    const std::array<int, TableColumns> widths = {NumberColumnWidth, 190, 170, 130, 100};
    for (int c = 0; c < TableColumns; ++c)
        tvGroups->setColumnWidth(c, widths[c]);
    // Every row counts when the number column is fitted to its numbers.
    tvGroups->header()->setResizeContentsPrecision(-1);
    SetHint(tvGroups, QStringLiteral("Группы похожих записей|Отметьте записи группы, которые нужно объединить; двойной "
                                     "щелчок показывает запись в таблице"));
    connect(tvGroups, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    connect(tvGroups, &QTreeWidget::itemChanged, this, [this] { UpdateButtons(); });
    connect(tvGroups, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { ItemDoubleClicked(item); });

    btnMerge = new QPushButton(ImageList1(imgEdit), QStringLiteral("Объединить"), this);
    btnMerge->setObjectName(QStringLiteral("btnMerge"));
    SetHint(btnMerge, QStringLiteral("Объединить отмеченные записи группы в первую из них"));
    connect(btnMerge, &QPushButton::clicked, this, &TDuplicatesForm::MergeClick);
    btnSkip = new QPushButton(QStringLiteral("Пропустить"), this);
    btnSkip->setObjectName(QStringLiteral("btnSkip"));
    SetHint(btnSkip, QStringLiteral("Оставить группу как есть"));
    connect(btnSkip, &QPushButton::clicked, this, &TDuplicatesForm::SkipClick);
    btnClose = new QPushButton(ImageList1(imgExit), QStringLiteral("Закрыть"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    SetHint(btnClose, QStringLiteral("Закрыть окно"));
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnMerge);
    buttons->addWidget(btnSkip);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(lblGroups);
    column->addWidget(tvGroups, 1);
    column->addLayout(buttons);
}

TDuplicatesForm::~TDuplicatesForm()
{
    StopBuilding();
    if (DuplicatesForm == this)
        DuplicatesForm = nullptr;
}

void TDuplicatesForm::Open()
{
    m_skipped.clear();
    Refresh();
    Modal::showModal(this);
}

QString TDuplicatesForm::GroupKey(const DuplicateGroup &group) const
{
    QStringList texts;
    for (int row : group.rows)
        texts.append(Table().rowTexts(row).mid(FIOColumn).join(u'\x1f'));
    return texts.join(u'\x1e');
}

void TDuplicatesForm::Refresh()
{
    m_groups.clear();
    for (const DuplicateGroup &group : FindDuplicates(Table())) {
        if (!m_skipped.contains(GroupKey(group)))
            m_groups.append(group);
    }

    const QSignalBlocker blocker(tvGroups);
    tvGroups->clear();
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        const DuplicateGroup &group = m_groups[g];
        auto *top = new QTreeWidgetItem(tvGroups);
        top->setText(0, QStringLiteral("Группа %1: %2, записей: %3")
                            .arg(g + 1)
                            .arg(DuplicateReasonText(group.reasons))
                            .arg(group.rows.size()));
        top->setFirstColumnSpanned(true);
        top->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        for (int row : group.rows) {
            auto *item = new QTreeWidgetItem(top);
            item->setData(0, RowRole, row);
            item->setText(0, Table().cell(NumberColumn, row));
            for (int c = FIOColumn; c <= NoteColumn; ++c)
                item->setText(c, Table().cell(c, row));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Checked);
        }
        top->setExpanded(true);
    }
    // The number column shows the longest row number whole, after the
    // indentation and the check box.
    tvGroups->setColumnWidth(0, qMax(NumberColumnWidth, static_cast<QAbstractItemView *>(tvGroups)->sizeHintForColumn(0)));
    if (QTreeWidgetItem *first = tvGroups->topLevelItem(0))
        tvGroups->setCurrentItem(first);
    lblGroups->setText(GroupsText(m_groups.size()));
    setWindowTitle(Caption + QStringLiteral(" (групп: %1)").arg(m_groups.size()));
    UpdateButtons();
}

int TDuplicatesForm::CurrentGroup() const
{
    QTreeWidgetItem *item = tvGroups->currentItem();
    if (!item)
        return -1;
    if (item->parent())
        item = item->parent();
    return tvGroups->indexOfTopLevelItem(item);
}

void TDuplicatesForm::UpdateButtons()
{
    const int group = CurrentGroup();
    int checked = 0;
    if (group >= 0) {
        QTreeWidgetItem *top = tvGroups->topLevelItem(group);
        for (int i = 0; i < top->childCount(); ++i)
            checked += top->child(i)->checkState(0) == Qt::Checked ? 1 : 0;
    }
    btnMerge->setEnabled(checked >= 2);
    btnSkip->setEnabled(group >= 0);
}

void TDuplicatesForm::MergeClick()
{
    const int group = CurrentGroup();
    if (group < 0)
        return;
    QTreeWidgetItem *top = tvGroups->topLevelItem(group);
    QList<int> rows;
    for (int i = 0; i < top->childCount(); ++i) {
        if (top->child(i)->checkState(0) == Qt::Checked)
            rows.append(top->child(i)->data(0, RowRole).toInt());
    }
    if (rows.size() < 2)
        return;
    const MergePlan plan = MergeRecords(rows);
    if (!plan.kept.isEmpty()) {
        QStringList numbers;
        for (int row : plan.kept)
            numbers.append(QString::number(row));
        MessageBoxes::show(QStringLiteral("Тексты записей %1 не помещаются в объединённую запись:\n\r"
                                          "эти записи оставлены в таблице без изменений")
                               .arg(numbers.join(QStringLiteral(", "))),
                           Caption, MsgIcon::Information);
    }
    Refresh();
}

void TDuplicatesForm::SkipClick()
{
    const int group = CurrentGroup();
    if (group < 0)
        return;
    m_skipped.insert(GroupKey(m_groups[group]));
    Refresh();
    // The next group takes the skipped one's place.
    if (QTreeWidgetItem *next = tvGroups->topLevelItem(qMin(group, tvGroups->topLevelItemCount() - 1)))
        tvGroups->setCurrentItem(next);
}

void TDuplicatesForm::ItemDoubleClicked(QTreeWidgetItem *item)
{
    if (!item || !item->parent() || !ShowRecord)
        return;
    ShowRecord(item->data(0, RowRole).toInt());
}
