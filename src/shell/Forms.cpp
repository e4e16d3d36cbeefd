#include "shell/Forms.h"

#include "editing/FieldChecks.h"
#include "office/DocbridgeLibrary.h"
#include "shell/FileCommands.h"
#include "shell/uExit.h"
#include "shell/uMain.h"
#include "store/BookFile.h"

void ConnectServices()
{
    SetBookLoadSteps({&DocbridgeLibrary::openProgress, &CheckTable});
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
    // TAddForm
    // TDelForm
    // TChangeForm
    // TSortForm
    // TFindForm
    // TSettingsForm
    new TExitForm; // sets ExitForm
    // TResultOUT
    // TLookForm
    // TXLImportForm
    // TWordImportForm
    // TXLExportForm
    // TWordExportForm
    // TTextExportForm
    // THTMLExportForm
    // TClipboardForm
    // TBufferEditForm
    // TPrintForm
    // TBrowserForm
}

// In the reverse order of creation.
void DestroyForms()
{
    delete ExitForm; // clears ExitForm
    delete MainForm; // clears MainForm
}
