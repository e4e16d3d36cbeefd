#include "shell/Forms.h"

#include "shell/uMain.h"

void CreateForms()
{
    new TMainForm; // sets MainForm
}

void DestroyForms()
{
    delete MainForm; // clears MainForm
}
