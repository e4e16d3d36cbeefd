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

    TPart<QGroupBox> ExitVariant{this};
    TPart<QRadioButton> ExitItems[4]{this, this, this, this};
    TPart<QPushButton> OkBut{this};

    void OkButClick();

protected:
    void BuildParts() override;

private:
    TPart<QButtonGroup> m_items{this};
};

// The exit dialog, once created; nullptr before and after.
extern TExitForm *ExitForm;
