#include "editing/RecordForm.h"

#include "look/DialogDrag.h"
#include "look/FormLook.h"
#include "look/Office2003MenuStyle.h"
#include "look/Office2003Menus.h"
#include "platform/RecordInput.h"
#include "store/RecordTable.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

TRecordForm::TRecordForm(const char *name, const Captions &captions, QWidget *parent)
    : TFormDialog(parent)
    , m_captions(captions)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(captions.window);
    // Room for the panel whether or not it is shown.
    setFixedSize(350, FormMenuBarHeight() + 174 + TAutoSortPanel::PanelHeight + 8);
    EnableDialogDrag(this);
}

void TRecordForm::BuildParts()
{
    const Captions &captions = m_captions;
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    N1 = MainMenu1->addMenu(QStringLiteral("Правка"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = N1->addAction(ImageList1(captions.itemImage), captions.itemCaption);
    N2->setObjectName(QStringLiteral("N2"));
    SetHint(N2, captions.itemHint);
    connect(N2, &QAction::triggered, this, [this] { ExitClick(); });
    N3 = N1->addAction(ImageList1(imgExit), QStringLiteral("Выход"));
    N3->setObjectName(QStringLiteral("N3"));
    SetHint(N3, QStringLiteral("Закрыть окно"));
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    const int top = MainMenu1->sizeHint().height();

    // The four labelled edits, titled with the column titles.
    TPart<QLineEdit> *edits[4] = {&Col1Edit, &Col2Edit, &Col3Edit, &Col4Edit};
    for (int i = 0; i < 4; ++i) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Col%1Edit").arg(i + 1));
        edit->setGeometry(8, top + 22 + i * 40, 249, 21);
        SetRecordTextInput(edit, FieldLength);
        auto *label = new QLabel(ColumnTitles[FIOColumn + i], this);
        label->setObjectName(QStringLiteral("Col%1EditLabel").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(8, top + 8 + i * 40, 249, 14);
        label->setBuddy(edit);
        m_edits[i] = edit;
        m_labels[i] = label;
        *edits[i] = edit;
    }

    Exit = new QPushButton(captions.exitCaption, this);
    Exit->setObjectName(QStringLiteral("Exit"));
    Exit->setGeometry(265, top + 20, 77, 25);
    Exit->setDefault(true);
    SetHint(Exit, captions.exitHint);
    connect(Exit, &QPushButton::clicked, this, [this] { ExitClick(); });

    const int panelTop = top + 174;
    AutoSort.Create(this, QPoint(265, top + 52), QStringLiteral("Опции сортировки"), panelTop, 334);

    // Room for the panel whether or not it is shown.
    setFixedSize(350, panelTop + TAutoSortPanel::PanelHeight + 8);
    MainMenu1->setGeometry(0, 0, width(), top);
    setTabOrder(Col4Edit, Exit);
    setTabOrder(Exit, AutoSort.More);

    m_painter = AttachFormMenuBar(this, MainMenu1, {u"Правка"});
}

TRecordForm::~TRecordForm()
{
    StopBuilding();
    // The menus go before their painter.
    delete MainMenu1;
    MainMenu1 = nullptr;
}

QStringList TRecordForm::Texts() const
{
    QStringList texts;
    for (QLineEdit *edit : m_edits)
        texts.append(edit->text());
    return texts;
}

void TRecordForm::SetTexts(const QStringList &texts)
{
    // A short list empties the remaining edits, so no text of an earlier record stays; entries
    // past the fourth are ignored.
    for (int i = 0; i < 4; ++i)
        m_edits[i]->setText(i < texts.size() ? texts[i] : QString());
}

void TRecordForm::ClearEdits()
{
    for (QLineEdit *edit : m_edits)
        edit->clear();
}

void TRecordForm::FocusFirstEdit() { Col1Edit->setFocus(); }
