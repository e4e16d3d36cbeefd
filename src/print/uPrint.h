#pragma once

#include "print/PrintDocument.h"

#include <QString>
#include <QWidget>

class QLabel;
class QTextDocument;

// The print window: never shown. It holds the printout (DataPrint), the
// file name its title shows, the number of copies, and the seven text
// styles as the fonts of its labels; it prints one record or the whole
// table.
class TPrintForm : public QWidget
{
    Q_OBJECT
public:
    explicit TPrintForm(QWidget *parent = nullptr);
    ~TPrintForm() override;

    QTextDocument *DataPrint = nullptr;
    QString FileTitle;  // "Безымянный" until a print command sets it
    int CopyCount = 1;

    QLabel *title = nullptr, *recNo = nullptr, *recNo_Value = nullptr, *FIO_Value = nullptr,
           *Address_Value = nullptr, *Tel_Value = nullptr, *Note_Value = nullptr;

    // The record in that row of the table, or every record of it, printed
    // CopyCount times under FileTitle. A failure is reported here and ends
    // the copies; false then (and when printing is already under way).
    bool PrintOneRecord(int row);
    bool PrintAllRecords();

    // The commands of the main window: the print dialog, the question, then
    // the printing. currentFile: the open record file's name, empty when
    // no file is open.
    void PrintRecordClick(const QString &currentFile);
    void PrintTableClick(const QString &currentFile);

    // The name proposed for printing into a PDF file when the system has no
    // printer: the record file's name with ".pdf", or "Безымянный.pdf" in
    // the documents folder.
    static QString ProposedPdfName(const QString &currentFile);

private:
    bool PrintCommand(const QString &currentFile, const QString &question, const QString &caption);
    // The styles as the labels hold them.
    PrintStyles Styles() const;
    // The copies loop over DataPrint; reports a failure itself.
    bool PrintDataPrint();

    QString m_proposedPdf;
};

// The print window, once created; nullptr before and after.
extern TPrintForm *PrintForm;
