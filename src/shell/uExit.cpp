#include "shell/uExit.h"

#include "look/DialogDrag.h"
#include "look/FormLook.h"
#include "shell/FileCommands.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TExitForm *ExitForm = nullptr;

TExitForm::TExitForm(QWidget *parent)
    : TFormDialog(parent)
{
    ExitForm = this;
    setObjectName(QStringLiteral("ExitForm"));
    setWindowTitle(QStringLiteral("Выход"));
    setFixedSize(225, 97);
    // The form is centred on the screen and can be dragged by its client area.
    CentreOnScreen(this);
    EnableDialogDrag(this);
}

void TExitForm::BuildParts()
{

    ExitVariant = new QGroupBox(QStringLiteral("Выход"), this);
    ExitVariant->setObjectName(QStringLiteral("ExitVariant"));
    ExitVariant->setGeometry(4, 0, 162, 93);
    SetHint(ExitVariant, QStringLiteral("Настройки выхода"));
    auto *column = new QVBoxLayout(ExitVariant);
    column->setContentsMargins(6, 2, 2, 4);
    column->setSpacing(0);
    m_items = new QButtonGroup(this);
    const QString captions[4] = {QStringLiteral("Выход с сохранением"), QStringLiteral("Выход без сохранения"),
                                 QStringLiteral("Сохранить без выхода"), QStringLiteral("Отмена")};
    for (int i = 0; i < 4; ++i) {
        ExitItems[i] = new QRadioButton(captions[i], ExitVariant);
        ExitItems[i]->setObjectName(QStringLiteral("ExitVariant%1").arg(i));
        m_items->addButton(ExitItems[i], i);
        column->addWidget(ExitItems[i]);
    }
    ExitItems[ExitWithSave]->setChecked(true);

    OkBut = new QPushButton(QStringLiteral("OK"), this);
    OkBut->setObjectName(QStringLiteral("OkBut"));
    OkBut->setGeometry(171, 64, 50, 25);
    OkBut->setDefault(true);
    OkBut->setAutoDefault(true);
    SetHint(OkBut, QStringLiteral("Применить выход"));
    connect(OkBut, &QPushButton::clicked, this, &TExitForm::OkButClick);
}

TExitForm::~TExitForm()
{
    StopBuilding();
    if (ExitForm == this)
        ExitForm = nullptr;
}

int TExitForm::ItemIndex() const { return m_items->checkedId(); }

void TExitForm::OkButClick()
{
    switch (ItemIndex()) {
    case ExitWithSave:
        ExitAllowed = true;
        if (SaveFile() == SaveOutcome::Failed) {
            // The table is in no file: after the save's messages the program
            // stays open, so that it can be saved elsewhere.
            ExitAllowed = false;
            done(QDialog::Rejected);
            break;
        }
        done(QDialog::Accepted);
        EndProgram();
        break;
    case ExitWithoutSave:
        ExitAllowed = true;
        done(QDialog::Accepted);
        EndProgram();
        break;
    case SaveWithoutExit:
        SaveFile();
        done(QDialog::Accepted);
        break;
    default:
        done(QDialog::Rejected);
        break;
    }
}
