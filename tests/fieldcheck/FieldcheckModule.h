// A Fieldcheck module opened through ModuleHandle, its calls wrapped for the
// tests.
#pragma once

#include "support/ModuleHandle.h"
#include "varnel_abi.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <gtest/gtest.h>

// A character with no place in the code page makes the running test fail here, yet the bytes are
// still returned and the caller goes on with them.
inline QByteArray cp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    QByteArray bytes = encoder.encode(text);
    EXPECT_FALSE(encoder.hasError()) << text.toStdString();
    return bytes;
}

struct FieldcheckModule {
    // Must stay the first member: members are initialised in declaration order, and the resolve
    // calls below need the opened module.
    ModuleHandle module;
    CorrectTelephoneNumberFn correctTelephoneNumber = nullptr;
    CorrectFIOStringFn correctFIOString = nullptr;
    UpStringFn upString = nullptr;
    CompareStringsFn compareStrings = nullptr;
    FreeTextFn freeText = nullptr;

    explicit FieldcheckModule(const QString &path = ModuleHandle::pathOf("Fieldcheck.so"))
        : module(path)
        , correctTelephoneNumber(module.resolve<CorrectTelephoneNumberFn>("CorrectTelephoneNumber"))
        , correctFIOString(module.resolve<CorrectFIOStringFn>("CorrectFIOString"))
        , upString(module.resolve<UpStringFn>("UpString"))
        , compareStrings(module.resolve<CompareStringsFn>("CompareStrings"))
        , freeText(module.resolve<FreeTextFn>("FreeText"))
    {
    }

    // The wrappers below call their pointers unchecked, so a test asserts this before it uses
    // them.
    bool complete() const
    {
        return module.isOpen() && correctTelephoneNumber && correctFIOString && upString && compareStrings && freeText;
    }

    bool phone(const QString &tel) const
    {
        const QByteArray b = cp1251(tel);
        return correctTelephoneNumber(b.constData(), int32_t(b.size())) != 0;
    }
    // Only fio is encoded here. listName is passed on as raw bytes, so a Cyrillic list name has to
    // go through cp1251() at the caller.
    bool name(const QString &fio, const QByteArray &listName = "Namestore.lst") const
    {
        const QByteArray b = cp1251(fio);
        return correctFIOString(b.constData(), int32_t(b.size()), listName.constData(), int32_t(listName.size())) != 0;
    }
    QByteArray up(const QByteArray &text, bool flag) const
    {
        VarnelText t = upString(text.constData(), int32_t(text.size()), flag ? 1 : 0);
        // Copied by length, so zero bytes inside the text survive, and copied before freeText()
        // gives the module's buffer back.
        QByteArray result(t.data, t.length);
        freeText(t);
        return result;
    }
    bool inRange(const QString &text, const QString &from, const QString &to) const
    {
        // Named arrays keep the three buffers alive during the call. An empty from or to arrives
        // as length 0, which leaves that end of the range open.
        const QByteArray t = cp1251(text), f = cp1251(from), u = cp1251(to);
        return compareStrings(t.constData(), int32_t(t.size()), f.constData(), int32_t(f.size()),
                              u.constData(), int32_t(u.size())) != 0;
    }
};
