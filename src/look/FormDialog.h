#pragma once

#include "look/LazyParts.h"

#include <QDialog>

// The base of the program's dialogs: the common form look, Esc acting as
// the close box, and one opening and one closing step per opening, however
// the dialog closes (its close box, Esc, a button that hides it, accept or
// reject). Message boxes shown from the dialog activate it again; that runs
// neither step. Its parts are made at its first showing or first use.
class TFormDialog : public QDialog, public TLazyParts
{
    Q_OBJECT
public:
    explicit TFormDialog(QWidget *parent = nullptr);
    ~TFormDialog() override;

    void setVisible(bool visible) override;

protected:
    // Run once each time the dialog is shown, and once each time it is hidden.
    virtual void FormShow() {}
    virtual void FormClose() {}

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool m_open = false;
};
