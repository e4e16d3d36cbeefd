#include "shell/uMain.h"

#include "office/DocbridgeLibrary.h"
#include "platform/MessageBoxes.h"
#include "platform/StringGrid.h"
#include "shell/FileCommands.h"
#include "shell/Startup.h"
#include "store/RecordTable.h"

#include <QCloseEvent>

TMainForm *MainForm = nullptr;

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    MainForm = this;
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Varnel [ТЕСТОВАЯ ВЕРСИЯ]"));
    m_table = new StringGridView(&Table(), this);
    m_table->setObjectName(QStringLiteral("Table"));
    setCentralWidget(m_table);
    setFixedSize(794, 576);
    DocbridgeLibrary::setApplicationWindow(this);
    MessageBoxes::setDialogParent(this);
    FormCreate();
}

TMainForm::~TMainForm()
{
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::FormCreate()
{
    StringGrid &grid = Table();
    for (int c = 0; c < TableColumns; ++c)
        grid.setCell(c, 0, ColumnTitles[c]);
    IsSorted = true;
    FileIsOpen = false;
    CurrentFileName.clear();
    ProcessCommandLine();
    RenumberRows();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // The program ends through the exit dialog only.
    if (ExitAllowed)
        event->accept();
    else
        event->ignore();
}
