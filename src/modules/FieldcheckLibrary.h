#pragma once

#include "platform/ModuleLoader.h"

#include <QByteArray>
#include <QByteArrayView>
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

    // UpString and CompareStrings looked up once, for a loop that calls them
    // for many texts. Texts are Windows-1251 bytes. The library must stay
    // loaded while the functions are used. A missing UpString gives the text
    // unchanged, a missing CompareStrings answers false.
    class TextFunctions
    {
    public:
        explicit TextFunctions(const FieldcheckLibrary &library);
        // The text, upper-cased when flag is true, into out.
        void UpString(QByteArrayView text, bool flag, QByteArray &out) const;
        bool CompareStrings(QByteArrayView text, QByteArrayView from, QByteArrayView to) const;

    private:
        void *m_upString = nullptr;
        void *m_freeText = nullptr;
        void *m_compareStrings = nullptr;
    };
    TextFunctions textFunctions() const { return TextFunctions(*this); }

private:
    Module m_module;
    // The two checks, looked up once: the check pass calls them for every
    // record of a full table.
    void *m_correctTel = nullptr;
    void *m_correctFio = nullptr;
};
