#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QActionGroup;
class QKeySequence;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;
class QToolButton;
class StringGridView;

// The main window: the record table and every command of the program.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    StringGridView *TableView() const { return m_table; }

    // ---- components ----
    QMenuBar *MainMenu = nullptr;
    QMenu *mnuFile = nullptr, *mnuTable = nullptr, *mnuRecord = nullptr, *mnuService = nullptr, *mnuHelp = nullptr;
    QAction *mnuCreate = nullptr, *mnuOpen = nullptr, *mnuSave = nullptr, *mnuSaveAs = nullptr,
            *mnuFileSettings = nullptr, *mnuExit = nullptr;
    QMenu *mnuFind = nullptr;
    QAction *mnuFindFIO = nullptr, *mnuFindAddress = nullptr, *mnuFindTelephone = nullptr, *mnuFindNote = nullptr;
    QMenu *mnuSort = nullptr;
    QActionGroup *SortDirection = nullptr;
    QAction *mnuSortIncr = nullptr, *mnuSortDecr = nullptr;
    QAction *mnuSortFIO = nullptr, *mnuSortAddress = nullptr, *mnuSortTelephone = nullptr, *mnuSortNote = nullptr;
    QMenu *mnuImport = nullptr;
    QAction *MicrosoftWord1 = nullptr, *MicrosoftExcel1 = nullptr, *mnuFromVCard = nullptr;
    QMenu *mnuExport = nullptr;
    QAction *BMicrosoftWord1 = nullptr, *BMicrosoftExcel1 = nullptr, *BTextFile = nullptr, *BHTML1 = nullptr,
            *mnuToVCard = nullptr;
    QAction *munPrint = nullptr, *mnuClearAll = nullptr, *mnuDuplicates = nullptr;
    QAction *mnuAdd = nullptr, *mnuEdit = nullptr, *mnuDel = nullptr, *mnuCut = nullptr, *mnuCopy = nullptr,
            *mnuPaste = nullptr, *mnuBuffer = nullptr, *mnuPrint = nullptr, *mnuView = nullptr, *mnuDown = nullptr,
            *mnuUp = nullptr, *mnuUndo = nullptr, *mnuRedo = nullptr;
    QAction *mnuAppSettings = nullptr, *mnuAppTools = nullptr, *mnuHTMLHelp = nullptr, *mnuAbout = nullptr;

    QMenu *PopupMenu1 = nullptr; // the table's
    QAction *pmAdd = nullptr, *pmDel = nullptr, *pmEdit = nullptr, *pmUp = nullptr, *pmDown = nullptr,
            *pmClearAll = nullptr, *pmFind = nullptr, *pmSort = nullptr;
    QMenu *PopupMenu2 = nullptr; // the window's own
    QAction *pmCreateFile = nullptr, *pmOpenFile = nullptr, *pmSaveFile = nullptr, *pmSaveFileAs = nullptr,
            *pmPrintTable = nullptr, *pmExit = nullptr;
    QMenu *PrintMenu = nullptr;
    QAction *N23 = nullptr, *N24 = nullptr;
    QMenu *PopupWordMenu = nullptr;
    QAction *MicrosoftWord2 = nullptr, *MicrosoftWord3 = nullptr;
    QMenu *PopupExcelMenu = nullptr;
    QAction *MicrosoftExcel2 = nullptr, *MicrosoftExcel3 = nullptr;

    QToolBar *StandardToolBar = nullptr;
    QToolButton *tbNew = nullptr, *tbOpen = nullptr, *tbSave = nullptr, *tbSaveAs = nullptr, *tbPrint = nullptr,
                *tbAddRecord = nullptr, *tbDelRecord = nullptr, *tbEditRecord = nullptr, *tbUp = nullptr,
                *tbDown = nullptr, *tbUndo = nullptr, *tbRedo = nullptr, *tbAppSettings = nullptr, *tbHTMLHelp = nullptr, *tbExit = nullptr;
    QToolBar *OfficeToolBar = nullptr;
    QToolButton *tbCut = nullptr, *tbCopy = nullptr, *tbPaste = nullptr, *tbWord = nullptr, *tbExcel = nullptr,
                *tbText = nullptr, *tbHTML = nullptr;
    // The filter field: the table shows only the rows that hold its text.
    QLineEdit *edFilter = nullptr;
    QStatusBar *StatusBar = nullptr;
    QLabel *lblShown = nullptr; // "Показано N из M" while a filter is on
    QPlainTextEdit *Memo1 = nullptr; // hidden; takes the print font of the settings

    // ---- where the other windows plug in ----
    // CreateForms (Forms.cpp) fills these hooks as it creates the windows
    // that do the work; each item and button is bound to its hook where it
    // is made. A command whose hook is empty does nothing.
    std::function<void()> AddDialog;                    // TAddForm, modal
    std::function<void()> ChangeDialog;                 // TChangeForm, modal
    std::function<void(int selectedRow)> DeleteDialog;  // TDelForm: its SelectedRow, then modal
    std::function<void()> RecordViewer;                 // TLookForm, modeless
    // TFindForm: select item findBy (0..3) of FindBy, or leave it as it was
    // (-1); the dialog then resets its height, check boxes, edits and
    // buttons for a new search and opens modally.
    std::function<void(int findBy)> FindDialog;
    // TSortForm: select item sortBy (0..3) of SortBy and item direction
    // (0 ascending, 1 descending) of RadioGroup1, or leave both as they are
    // (-1, -1); then modal.
    std::function<void(int sortBy, int direction)> SortDialog;
    std::function<void()> WordImportDialog, ExcelImportDialog; // modal
    // A dropped document: the import runs for that file without the dialog.
    std::function<void(const QString &fileName)> WordImportFile, ExcelImportFile;
    std::function<void()> WordExportDialog, ExcelExportDialog, TextExportDialog, HTMLExportDialog; // modal
    // vCard: the import's file dialog and import; a dropped file's import;
    // the export dialog, modal.
    std::function<void()> VCardImportDialog, VCardExportDialog;
    std::function<void(const QString &fileName)> VCardImportFile;
    std::function<void()> PrintTable, PrintRecord;
    std::function<void()> CutRecord, CopyRecord, PasteRecord, ClipboardWindow;
    std::function<void()> SettingsDialog; // TSettingsForm, modal
    std::function<void()> DuplicatesDialog; // TDuplicatesForm, modal
    std::function<void()> FileSettingsDialog; // TFileSettingsForm, modal, on the current file
    std::function<void()> HelpWindow;         // THelpForm, modeless

    // ---- commands with work of the window's own ----
    void ExitClick();                     // the exit dialog
    void DelClick();                      // the current row to the delete dialog
    void FindClick(int findBy);           // -1: the column list as it was
    void SortClick(int sortBy, int direction); // -1, -1: the dialog as it was
    // An import dialog, then fitting the columns and the check pass,
    // whether or not anything was imported.
    void ImportClick(const std::function<void()> &importDialog);
    void AboutClick();
    void TableDblClick();

    // The filter: applies the field's text, and empties it (every row shown).
    void FilterChanged(const QString &text);
    void ClearFilter();
    bool FilterActive() const;
    // Selects a record, emptying the filter first when it hides the row.
    void ShowRecord(int row);

    // The dropped files, in the order given.
    void DropFiles(const QStringList &fileNames);
    // The item a key reaches: the table's pop-up menu first, then the
    // window's, then the menu bar; nullptr when none (or none enabled) has it.
    QAction *ShortcutItem(const QKeySequence &key) const;
    // Shows the long part of the application's current hint in the status bar.
    void ShowHint(const QString &longHint);
    QString StatusText() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void CreateMenus();
    void CreatePopupMenus();
    void CreateToolBars();
    // "Отменить" and "Повторить", item and button: enabled while the
    // history has a step to undo / redo, their hints naming it.
    void HistoryChanged();
    // A command that runs a hook (nothing while the hook is empty).
    static std::function<void()> Hook(const std::function<void()> &hook);
    QAction *Item(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut, int image,
                  std::function<void()> command = {}, const QString &hint = QString());
    QToolButton *Button(QToolBar *bar, const char *name, const QString &hint, int image, std::function<void()> command);

    StringGridView *m_table = nullptr;
    void UpdateFilterState();
    bool FilterTakesKey(const QKeyEvent *key) const;

    QString m_hint;
    QStringList m_moveHints; // the move items' own hints, while a filter replaces them
    bool m_dropping = false;
    bool m_layoutRestored = false;
};

// The main window, once created; nullptr before and after.
extern TMainForm *MainForm;
