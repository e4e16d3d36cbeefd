/*
 * Supplies the word-processor side of the common export form: captions, file types, its own
 * question before a file is replaced, and the Docbridge call that writes the record table with the
 * given columns.
 */
#include "office/uWordExport.h"

#include "platform/MessageBoxes.h"
#include "store/RecordTable.h"

TWordExportForm *WordExportForm = nullptr;

QList<TFileType> TWordExportForm::FileTypes()
{
    return {{QStringLiteral("Файлы Microsoft Office Word"), QStringLiteral(".doc")},
            {QStringLiteral("Документ Word 2007 и новее"), QStringLiteral(".docx")},
            {QStringLiteral("Текст OpenDocument"), QStringLiteral(".odt")}};
}

TWordExportForm::TWordExportForm(QWidget *parent)
    : TExportForm({"WordExportForm", QStringLiteral("Экспорт таблицы в Microsoft Word"), QStringLiteral("document"),
                   QStringLiteral("Связь с Microsoft Office Word"), FileTypes(), false},
                  parent)
{
    WordExportForm = this;
}

TWordExportForm::~TWordExportForm()
{
    // If a newer form has registered itself, its pointer is left alone.
    if (WordExportForm == this)
        WordExportForm = nullptr;
}

bool TWordExportForm::AskOverwrite(const QString &)
{
    // Only Yes allows the replacement; every other result of the box counts as a refusal. The
    // question does not mention the file's name.
    return MessageBoxes::show(QStringLiteral("Файл с указанным именем уже существует! Вы хотите ЗАМЕНИТЬ его новым?"),
                              QStringLiteral("Предупреждение"), MsgIcon::Warning, MsgButtons::YesNo)
           == MsgResult::Yes;
}

DocbridgeConverters::Result TWordExportForm::Export(DocbridgeLibrary &library, const QString &fileName,
                                                    const DocbridgeConverters::Columns &columns)
{
    return DocbridgeConverters::ExportWordTable(library, fileName, columns, Table());
}
