/*
 * Lets a command go on only with its module loaded; the refusal text is chosen by library name,
 * and a name other than Docbridge.dll gets the Fieldcheck text.
 */
#include "messages/ModuleMissing.h"

#include "messages/Messages.h"
#include "platform/MessageBoxes.h"
#include "platform/ModuleLoader.h"

bool LoadedOrRefused(const Module &module)
{
    if (module.isLoaded())
        return true;
    const bool docbridge = module.libraryName().compare(QLatin1String("Docbridge.dll"), Qt::CaseInsensitive) == 0;
    MessageBoxes::show(docbridge ? Messages::docbridgeMissing() : Messages::fieldcheckMissing(),
                       Messages::libraryMissingCaption(), MsgIcon::Error);
    return false;
}
