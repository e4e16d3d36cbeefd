#include "office/uExcelImport.h"

TXLImportForm *XLImportForm = nullptr;

// .xls is the type the file dialog starts with, as btnBrowseClick asks for filter position 1.
QList<TFileType> TXLImportForm::FileTypes()
{
    return {{QStringLiteral("Книга Microsoft Office Excel"), QStringLiteral(".xls")},
            {QStringLiteral("Книга Excel 2007 и новее"), QStringLiteral(".xlsx")},
            {QStringLiteral("Таблица OpenDocument"), QStringLiteral(".ods")},
            {QStringLiteral("Текст CSV"), QStringLiteral(".csv")}};
}

TXLImportForm::TXLImportForm(QWidget *parent)
    : TImportForm({"XLImportForm", QStringLiteral("Импорт таблицы из Microsoft Excel"), QStringLiteral("spreadsheet"),
                   QStringLiteral("Связь с Microsoft Office Excel"), QStringLiteral("Номер листа:"), FileTypes(),
                   DocbridgeConverters::PreviewKind::Spreadsheet, QStringLiteral("Все поддерживаемые таблицы")},
                  parent)
{
    XLImportForm = this;
}

TXLImportForm::~TXLImportForm()
{
    // A newer dialog may have taken the pointer over; then it is left alone.
    if (XLImportForm == this)
        XLImportForm = nullptr;
}
