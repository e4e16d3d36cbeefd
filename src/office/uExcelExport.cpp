#include "office/uExcelExport.h"

#include "look/FormLook.h"
#include "platform/RecordInput.h"
#include "store/RecordTable.h"

#include <QLabel>
#include <QLineEdit>

TXLExportForm *XLExportForm = nullptr;

namespace {
const QString DefaultSheetName = QStringLiteral("Лист1");
// The longest sheet name a workbook takes.
constexpr int SheetNameLength = 31;
} // namespace

// .xls must stay first if it is to remain the fallback, since ChosenExtension gives the first type
// for "all files".
QList<TFileType> TXLExportForm::FileTypes()
{
    return {{QStringLiteral("Файлы Microsoft Office Excel"), QStringLiteral(".xls")},
            {QStringLiteral("Книга Excel 2007 и новее"), QStringLiteral(".xlsx")},
            {QStringLiteral("Таблица OpenDocument"), QStringLiteral(".ods")}};
}

TXLExportForm::TXLExportForm(QWidget *parent)
    : TExportForm({"XLExportForm", QStringLiteral("Экспорт таблицы в Microsoft Excel"), QStringLiteral("spreadsheet"),
                   QStringLiteral("Связь с Microsoft Office Excel"), FileTypes(), true},
                  parent)
{
    XLExportForm = this;
    SetOwnAreaHeight(38);
}

void TXLExportForm::BuildOwnControls()
{
    SheetName = new QLineEdit(DefaultSheetName, OwnArea());
    SheetName->setObjectName(QStringLiteral("SheetName"));
    SetRecordTextInput(SheetName, SheetNameLength);
    SetHint(SheetName, QStringLiteral("Введите имя листа MS Excel"));
    SheetNameLabel = new QLabel(QStringLiteral("Название листа:"), OwnArea());
    SheetNameLabel->setObjectName(QStringLiteral("SheetNameLabel"));
    SheetNameLabel->setBuddy(SheetName);
    SheetNameLabel->setGeometry(0, 0, OwnArea()->width(), 14);
    SheetName->setGeometry(0, 16, OwnArea()->width(), 21);
}

TXLExportForm::~TXLExportForm()
{
    // Cleared only while it still names this object, so a dialog created later keeps its pointer.
    if (XLExportForm == this)
        XLExportForm = nullptr;
}

void TXLExportForm::resizeEvent(QResizeEvent *event)
{
    TExportForm::resizeEvent(event);
    if (PartsBuilt() && SheetName) {
        SheetNameLabel->setGeometry(0, 0, OwnArea()->width(), 14);
        SheetName->setGeometry(0, 16, OwnArea()->width(), 21);
    }
}

void TXLExportForm::ResetOwnControls() { SheetName->setText(DefaultSheetName); }

DocbridgeConverters::Result TXLExportForm::Export(DocbridgeLibrary &library, const QString &fileName,
                                                  const DocbridgeConverters::Columns &columns)
{
    return DocbridgeConverters::ExportExcelTable(library, fileName, SheetName->text(), columns, Table());
}
