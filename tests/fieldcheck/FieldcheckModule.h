// Loads a Fieldcheck module the way the program does (dlopen by absolute
// path, exports looked up by name) and wraps its calls for the tests.
#pragma once

#include "varnel_abi.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <dlfcn.h>
#include <gtest/gtest.h>

inline QByteArray cp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    QByteArray bytes = encoder.encode(text);
    EXPECT_FALSE(encoder.hasError()) << text.toStdString();
    return bytes;
}

inline QString moduleDir()
{
    return QStringLiteral(VARNEL_MODULE_DIR);
}

struct FieldcheckModule {
    void *handle = nullptr;
    CorrectTelephoneNumberFn correctTelephoneNumber = nullptr;
    CorrectFIOStringFn correctFIOString = nullptr;
    UpStringFn upString = nullptr;
    CompareStringsFn compareStrings = nullptr;
    FreeTextFn freeText = nullptr;

    explicit FieldcheckModule(const QString &path = moduleDir() + "/Fieldcheck.so")
    {
        handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        correctTelephoneNumber = reinterpret_cast<CorrectTelephoneNumberFn>(dlsym(handle, "CorrectTelephoneNumber"));
        correctFIOString = reinterpret_cast<CorrectFIOStringFn>(dlsym(handle, "CorrectFIOString"));
        upString = reinterpret_cast<UpStringFn>(dlsym(handle, "UpString"));
        compareStrings = reinterpret_cast<CompareStringsFn>(dlsym(handle, "CompareStrings"));
        freeText = reinterpret_cast<FreeTextFn>(dlsym(handle, "FreeText"));
    }
    ~FieldcheckModule()
    {
        if (handle)
            dlclose(handle);
    }
    FieldcheckModule(const FieldcheckModule &) = delete;
    FieldcheckModule &operator=(const FieldcheckModule &) = delete;

    bool complete() const
    {
        return handle && correctTelephoneNumber && correctFIOString && upString && compareStrings && freeText;
    }

    bool phone(const QString &tel) const
    {
        const QByteArray b = cp1251(tel);
        return correctTelephoneNumber(b.constData(), int32_t(b.size())) != 0;
    }
    bool name(const QString &fio, const QByteArray &listName = "Namestore.lst") const
    {
        const QByteArray b = cp1251(fio);
        return correctFIOString(b.constData(), int32_t(b.size()), listName.constData(), int32_t(listName.size())) != 0;
    }
    QByteArray up(const QByteArray &text, bool flag) const
    {
        VarnelText t = upString(text.constData(), int32_t(text.size()), flag ? 1 : 0);
        QByteArray result(t.data, t.length);
        freeText(t);
        return result;
    }
    bool inRange(const QString &text, const QString &from, const QString &to) const
    {
        const QByteArray t = cp1251(text), f = cp1251(from), u = cp1251(to);
        return compareStrings(t.constData(), int32_t(t.size()), f.constData(), int32_t(f.size()),
                              u.constData(), int32_t(u.size())) != 0;
    }
};
