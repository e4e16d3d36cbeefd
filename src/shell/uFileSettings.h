#pragma once

#include "look/FormDialog.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// What the file properties window says about a record file, one text a row.
struct TFileProperties {
    QString Name;     // the full name, or "Безымянный"
    QString Size;     // in bytes
    QString Records;  // records the file holds (its stored rows less the blank last row)
    QString Sorted;   // the file's sorted byte: "да" / "нет"
    QString Label;    // the label byte, decimal and as the settings write it ("254 ($FE)")
    QString Modified; // the file's last change
};

// The properties of the record file of this name (".vdb" added when it
// lacks it): what the file system says and what its 8-byte header holds.
// An empty name: the table has no file yet ("Безымянный"). A file that is
// missing, unreadable or too short says so in the rows it cannot fill.
TFileProperties FilePropertiesOf(const QString &fileName);

// The file properties window (F11 "Параметры файла"): the current record
// file's full name, size, records, sorted flag, label byte and last change.
// A dialog of fixed size; it reads the file each time it opens.
class TFileSettingsForm : public TFormDialog
{
    Q_OBJECT
public:
    explicit TFileSettingsForm(QWidget *parent = nullptr);
    ~TFileSettingsForm() override;

    // The file shown: the current one, "" when the table has none.
    QString FileName;

    TPart<QLineEdit> edName{this};
    TPart<QLabel> lblSize{this}, lblRecords{this}, lblSorted{this}, lblLabel{this}, lblModified{this};
    TPart<QPushButton> btnOK{this};

protected:
    void BuildParts() override;
    void FormShow() override;
};

// The file properties window, once created; nullptr before and after.
extern TFileSettingsForm *FileSettingsForm;
