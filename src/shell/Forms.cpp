#include "shell/Forms.h"

#include "editing/FieldChecks.h"
#include "editing/uAdd.h"
#include "editing/uChange.h"
#include "editing/uDel.h"
#include "editing/uLook.h"
#include "office/DocbridgeLibrary.h"
#include "platform/Modal.h"
#include "print/uPrint.h"
#include "search/FindEntries.h"
#include "search/uFind.h"
#include "search/uResults.h"
#include "search/uSort.h"
#include "settings/uSettings.h"
#include "shell/FileCommands.h"
#include "shell/uExit.h"
#include "shell/uMain.h"
#include "store/BookFile.h"

#include <QPlainTextEdit>

void ConnectServices()
{
    SetBookLoadSteps({&DocbridgeLibrary::openProgress, &CheckTable});
    SetSearchProgress(&DocbridgeLibrary::openProgress);
}

// The windows in the order they are created. Each window's creation handler
// runs as it is created; the main window's loads the files named on the
// command line, so it comes first. Windows that are not part of the program
// yet keep their place in the order as a comment; as each one arrives, the
// main window's hook for it (and SaveAsExport for the exports) is filled
// here, right after it is made.
void CreateForms()
{
    ConnectServices();
    new TMainForm; // sets MainForm
    new TAddForm; // sets AddForm
    MainForm->AddDialog = [] { Modal::showModal(AddForm); };
    new TDelForm; // sets DelForm
    MainForm->DeleteDialog = [](int selectedRow) {
        DelForm->SelectedRow = selectedRow;
        Modal::showModal(DelForm);
    };
    new TChangeForm; // sets ChangeForm
    MainForm->ChangeDialog = [] { Modal::showModal(ChangeForm); };
    new TSortForm; // sets SortForm
    MainForm->SortDialog = [](int sortBy, int direction) { SortForm->Open(sortBy, direction); };
    new TFindForm; // sets FindForm
    MainForm->FindDialog = [](int findBy) { FindForm->Open(findBy); };
    // Reads the settings: the file label, the auto-open file, autosave.
    new TSettingsForm({[](const QString &name) {
                           FileIsOpen = LoadBookFile(name);
                           CurrentFileName = name;
                       },
                       &StartAutosave, [](const QFont &font) { MainForm->Memo1->setFont(font); }}); // sets SettingsForm
    MainForm->SettingsDialog = [] { Modal::showModal(SettingsForm); };
    new TExitForm; // sets ExitForm
    new TResultOUT; // sets ResultOUT; the find dialog's searches fill and open it
    new TLookForm; // sets LookForm
    MainForm->RecordViewer = [] { LookForm->mnuViewClick(); };
    LookForm->ChangeCommand = [] {
        if (MainForm->ChangeDialog)
            MainForm->ChangeDialog();
    };
    LookForm->DeleteCommand = [] { MainForm->DelClick(); };
    // TXLImportForm
    // TWordImportForm
    // TXLExportForm
    // TWordExportForm
    // TTextExportForm
    // THTMLExportForm
    // TClipboardForm
    // TBufferEditForm
    new TPrintForm; // sets PrintForm
    MainForm->PrintTable = [] { PrintForm->PrintTableClick(FileIsOpen ? CurrentFileName : QString()); };
    MainForm->PrintRecord = [] { PrintForm->PrintRecordClick(FileIsOpen ? CurrentFileName : QString()); };
    // TBrowserForm
}

// In the reverse order of creation.
void DestroyForms()
{
    delete PrintForm; // clears PrintForm
    delete LookForm; // clears LookForm
    delete ResultOUT; // clears ResultOUT
    delete ExitForm; // clears ExitForm
    delete SettingsForm; // clears SettingsForm
    delete FindForm; // clears FindForm
    delete SortForm; // clears SortForm
    delete ChangeForm; // clears ChangeForm
    delete DelForm; // clears DelForm
    delete AddForm; // clears AddForm
    delete MainForm; // clears MainForm
}
