#include "shell/Forms.h"

#include "shell/uExit.h"
#include "shell/uMain.h"

// The windows in the order they are created. Each window's creation handler
// runs as it is created; the main window's loads the files named on the
// command line, so it comes first. Windows that are not part of the program
// yet keep their place in the order as a comment.
void CreateForms()
{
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
