#pragma once

#include <QMainWindow>

class StringGridView;

// The main window: the record table and every command of the program.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    StringGridView *TableView() const { return m_table; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();

    StringGridView *m_table = nullptr;
};

// The main window, once created; nullptr before and after.
extern TMainForm *MainForm;
