#include "look/FormDialog.h"

#include "look/FormLook.h"

#include <QKeyEvent>

TFormDialog::TFormDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    ApplyFormLook(this);
    setWindowIcon(ApplicationIcon());
}

TFormDialog::~TFormDialog() { StopBuilding(); }

void TFormDialog::setVisible(bool visible)
{
    if (visible)
        EnsureBuilt();
    QDialog::setVisible(visible);
}

void TFormDialog::keyPressEvent(QKeyEvent *event)
{
    // close() sends a close event, so a closeEvent override can still refuse.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // The same as the close box.
        close();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as minimising and restoring.
    if (!event->spontaneous() && !m_open) {
        m_open = true;
        FormShow();
    }
}

void TFormDialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous() && m_open) {
        m_open = false;
        FormClose();
    }
}
