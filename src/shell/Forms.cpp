#include "shell/Forms.h"

#include "clipboard/ClipboardCommands.h"
#include "clipboard/uBufferEdit.h"
#include "clipboard/uClipBoard.h"
#include "editing/FieldChecks.h"
#include "editing/uAdd.h"
#include "editing/uChange.h"
#include "editing/uDel.h"
#include "editing/uDuplicates.h"
#include "editing/uLook.h"
#include "modules/DocbridgeLibrary.h"
#include "office/uExcelExport.h"
#include "office/uExcelImport.h"
#include "office/uHTMLExport.h"
#include "office/uPreviewBrowser.h"
#include "office/uTextExport.h"
#include "office/uVCardExport.h"
#include "office/uVCardImport.h"
#include "office/uWordExport.h"
#include "office/uWordImport.h"
#include "platform/Modal.h"
#include "print/uPrint.h"
#include "search/FindEntries.h"
#include "search/uFind.h"
#include "search/uResults.h"
#include "search/uSort.h"
#include "settings/uSettings.h"
#include "shell/FileCommands.h"
#include "shell/Startup.h"
#include "shell/uExit.h"
#include "shell/uFileSettings.h"
#include "shell/uHelp.h"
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
    new TDuplicatesForm; // sets DuplicatesForm
    MainForm->DuplicatesDialog = [] { DuplicatesForm->Open(); };
    DuplicatesForm->ShowRecord = [](int row) { MainForm->ShowRecord(row); };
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
    // The imports block the main window only, so that their preview window
    // stays usable; they put the table away with New and keep Docbridge.dll
    // loaded until shutdown.
    auto connectImport = [](auto *form) {
        form->NewCommand = &NewFile;
        form->KeepLibrary = [](Module &module) {
            if (!ImportLibraryHandle)
                ImportLibraryHandle = module.keepLoaded();
        };
    };
    connectImport(new TXLImportForm(MainForm)); // sets XLImportForm
    connectImport(new TWordImportForm(MainForm)); // sets WordImportForm
    MainForm->ExcelImportDialog = [] { Modal::showModal(XLImportForm); };
    MainForm->WordImportDialog = [] { Modal::showModal(WordImportForm); };
    MainForm->ExcelImportFile = [](const QString &name) { XLImportForm->ImportDroppedFile(name); };
    MainForm->WordImportFile = [](const QString &name) { WordImportForm->ImportDroppedFile(name); };
    connectImport(new TVCardImport); // sets VCardImport; no window of its own
    MainForm->VCardImportDialog = [] { VCardImport->Execute(); };
    MainForm->VCardImportFile = [](const QString &name) { VCardImport->ImportFile(name); };
    new TXLExportForm; // sets XLExportForm
    new TWordExportForm; // sets WordExportForm
    new TTextExportForm; // sets TextExportForm
    new THTMLExportForm; // sets HTMLExportForm
    MainForm->ExcelExportDialog = [] { Modal::showModal(XLExportForm); };
    MainForm->WordExportDialog = [] { Modal::showModal(WordExportForm); };
    MainForm->TextExportDialog = [] { Modal::showModal(TextExportForm); };
    MainForm->HTMLExportDialog = [] { Modal::showModal(HTMLExportForm); };
    new TVCardExportForm; // sets VCardExportForm
    MainForm->VCardExportDialog = [] { Modal::showModal(VCardExportForm); };
    SaveAsExport = [](int fileType, const QString &fileName) {
        TExportForm *form = nullptr;
        switch (fileType) {
        case WordFileType: case DocxFileType: case OdtFileType: form = WordExportForm; break;
        case ExcelFileType: case XlsxFileType: case OdsFileType: form = XLExportForm; break;
        case TextFileType: case CsvFileType: form = TextExportForm; break;
        case HTMLFileType: form = HTMLExportForm; break;
        case VCardFileType: form = VCardExportForm; break;
        default: break;
        }
        if (form)
            form->ExportFromSaveAs(fileName, SaveFileTypeExtension(fileType));
    };
    new TClipboardForm; // sets ClipboardForm
    MainForm->CutRecord = &mnuCutClick;
    MainForm->CopyRecord = &mnuCopyClick;
    MainForm->PasteRecord = &mnuPasteClick;
    MainForm->ClipboardWindow = [] { ClipboardForm->mnuBufferClick(); };
    new TBufferEditForm; // sets BufferEditForm
    new TPrintForm; // sets PrintForm
    MainForm->PrintTable = [] { PrintForm->PrintTableClick(FileIsOpen ? CurrentFileName : QString()); };
    MainForm->PrintRecord = [] { PrintForm->PrintRecordClick(FileIsOpen ? CurrentFileName : QString()); };
    new TBrowserForm; // sets BrowserForm
    new TFileSettingsForm; // sets FileSettingsForm
    MainForm->FileSettingsDialog = [] {
        FileSettingsForm->FileName = FileIsOpen ? CurrentFileName : QString();
        Modal::showModal(FileSettingsForm);
    };
    new THelpForm(MainForm); // sets HelpForm
    MainForm->HelpWindow = [] { HelpForm->ShowHelp(); };
}

// In the reverse order of creation.
void DestroyForms()
{
    SaveAsExport = {};
    delete HelpForm; // clears HelpForm
    delete FileSettingsForm; // clears FileSettingsForm
    delete BrowserForm; // clears BrowserForm
    delete PrintForm; // clears PrintForm
    delete BufferEditForm; // clears BufferEditForm
    delete ClipboardForm; // clears ClipboardForm
    delete VCardExportForm; // clears VCardExportForm
    delete HTMLExportForm; // clears HTMLExportForm
    delete TextExportForm; // clears TextExportForm
    delete WordExportForm; // clears WordExportForm
    delete XLExportForm; // clears XLExportForm
    delete VCardImport; // clears VCardImport
    delete WordImportForm; // clears WordImportForm
    delete XLImportForm; // clears XLImportForm
    delete LookForm; // clears LookForm
    delete ResultOUT; // clears ResultOUT
    delete ExitForm; // clears ExitForm
    delete SettingsForm; // clears SettingsForm
    delete FindForm; // clears FindForm
    delete SortForm; // clears SortForm
    delete DuplicatesForm; // clears DuplicatesForm
    delete ChangeForm; // clears ChangeForm
    delete DelForm; // clears DelForm
    delete AddForm; // clears AddForm
    delete MainForm; // clears MainForm
}
