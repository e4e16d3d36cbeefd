#include "office/uWordImport.h"

TWordImportForm *WordImportForm = nullptr;

QList<TFileType> TWordImportForm::FileTypes()
{
    return {{QStringLiteral("Документ Microsoft Office Word"), QStringLiteral(".doc")},
            {QStringLiteral("Документ Word 2007 и новее"), QStringLiteral(".docx")},
            {QStringLiteral("Текст OpenDocument"), QStringLiteral(".odt")},
            {QStringLiteral("Документ RTF"), QStringLiteral(".rtf")},
            {QStringLiteral("Веб-страница"), QStringLiteral(".html"), {QStringLiteral(".htm")}}};
}

TWordImportForm::TWordImportForm(QWidget *parent)
    : TImportForm({"WordImportForm", QStringLiteral("Импорт таблицы из Microsoft Word"), QStringLiteral("document"),
                   QStringLiteral("Связь с Microsoft Office Word"), QStringLiteral("Номер таблицы:"), FileTypes(),
                   DocbridgeConverters::PreviewKind::Document, QStringLiteral("Все поддерживаемые документы")},
                  parent)
{
    WordImportForm = this;
}

TWordImportForm::~TWordImportForm()
{
    // Destroying an older form must not clear the pointer of one created after it.
    if (WordImportForm == this)
        WordImportForm = nullptr;
}
