#pragma once

#include "look/FormDialog.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The exit dialog: the only way the program ends. Its choice stays for the
// next opening.
class TExitForm : public TFormDialog
{
    Q_OBJECT
public:
    explicit TExitForm(QWidget *parent = nullptr);
    ~TExitForm() override;

    enum Variant { ExitWithSave = 0, ExitWithoutSave = 1, SaveWithoutExit = 2, Cancel = 3 };

    int ItemIndex() const; // the selected item of ExitVariant

    QGroupBox *ExitVariant = nullptr;
    QRadioButton *ExitItems[4] = {};
    QPushButton *OkBut = nullptr;

    void OkButClick();

private:
    QButtonGroup *m_items = nullptr;
};

// The exit dialog, once created; nullptr before and after.
extern TExitForm *ExitForm;
