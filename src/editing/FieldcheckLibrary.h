#pragma once

#include "platform/ModuleLoader.h"

#include <QString>

// The program's side of Fieldcheck.dll: loads the module for one command and
// releases it when the object goes. Texts go over as Windows-1251 bytes.
// A check function the module lacks accepts every text (nothing is cleared
// or refused on the strength of a missing function).
class FieldcheckLibrary
{
public:
    static QString libraryName() { return QStringLiteral("Fieldcheck.dll"); }
    static QString nameListFile() { return QStringLiteral("Namestore.lst"); }

    FieldcheckLibrary();
    bool isLoaded() const { return m_module.isLoaded(); }
    const Module &module() const { return m_module; }

    bool CorrectTelephoneNumber(const QString &tel) const;
    bool CorrectFIOString(const QString &fio, const QString &listName = nameListFile()) const;
    // flag true: the text in upper case; false (or no such function): unchanged.
    QString UpString(const QString &text, bool flag) const;
    bool CompareStrings(const QString &text, const QString &from, const QString &to) const;

private:
    Module m_module;
};
