#include "modules/FieldcheckLibrary.h"

#include "platform/Cp1251.h"
#include "varnel_abi.h"

#include <cstring>

FieldcheckLibrary::FieldcheckLibrary()
    : m_module(libraryName())
{
}

bool FieldcheckLibrary::CorrectTelephoneNumber(const QString &tel) const
{
    auto fn = m_module.resolve<CorrectTelephoneNumberFn>("CorrectTelephoneNumber");
    if (!fn)
        return true;
    const QByteArray bytes = Cp1251::encode(tel);
    return fn(bytes.constData(), int32_t(bytes.size())) != 0;
}

bool FieldcheckLibrary::CorrectFIOString(const QString &fio, const QString &listName) const
{
    auto fn = m_module.resolve<CorrectFIOStringFn>("CorrectFIOString");
    if (!fn)
        return true;
    const QByteArray bytes = Cp1251::encode(fio);
    const QByteArray list = Cp1251::encode(listName);
    return fn(bytes.constData(), int32_t(bytes.size()), list.constData(), int32_t(list.size())) != 0;
}

QString FieldcheckLibrary::UpString(const QString &text, bool flag) const
{
    auto fn = m_module.resolve<UpStringFn>("UpString");
    auto release = m_module.resolve<FreeTextFn>("FreeText");
    if (!fn)
        return text;
    const QByteArray bytes = Cp1251::encode(text);
    const VarnelText result = fn(bytes.constData(), int32_t(bytes.size()), flag ? 1 : 0);
    const QString out = Cp1251::decode(result.data, result.length);
    if (release)
        release(result);
    return out;
}

bool FieldcheckLibrary::CompareStrings(const QString &text, const QString &from, const QString &to) const
{
    auto fn = m_module.resolve<CompareStringsFn>("CompareStrings");
    if (!fn)
        return false;
    const QByteArray t = Cp1251::encode(text);
    const QByteArray f = Cp1251::encode(from);
    const QByteArray e = Cp1251::encode(to);
    return fn(t.constData(), int32_t(t.size()), f.constData(), int32_t(f.size()), e.constData(), int32_t(e.size())) != 0;
}

FieldcheckLibrary::TextFunctions::TextFunctions(const FieldcheckLibrary &library)
    : m_upString(library.m_module.symbol("UpString"))
    , m_freeText(library.m_module.symbol("FreeText"))
    , m_compareStrings(library.m_module.symbol("CompareStrings"))
{
}

namespace {
// Copies bytes into out, reusing its storage.
void CopyInto(QByteArray &out, const char *data, qsizetype length)
{
    out.resize(length);
    if (length > 0)
        std::memcpy(out.data(), data, size_t(length));
}
} // namespace

void FieldcheckLibrary::TextFunctions::UpString(QByteArrayView text, bool flag, QByteArray &out) const
{
    const auto fn = reinterpret_cast<UpStringFn>(m_upString);
    const VarnelText result = fn ? fn(text.data(), int32_t(text.size()), flag ? 1 : 0) : VarnelText{nullptr, 0};
    if (!result.data) {
        // No such function (or the module ran out of memory): the text as it is.
        CopyInto(out, text.data(), text.size());
        return;
    }
    CopyInto(out, result.data, qMax<int32_t>(0, result.length));
    if (const auto release = reinterpret_cast<FreeTextFn>(m_freeText))
        release(result);
}

bool FieldcheckLibrary::TextFunctions::CompareStrings(QByteArrayView text, QByteArrayView from, QByteArrayView to) const
{
    const auto fn = reinterpret_cast<CompareStringsFn>(m_compareStrings);
    if (!fn)
        return false;
    return fn(text.data(), int32_t(text.size()), from.data(), int32_t(from.size()), to.data(), int32_t(to.size())) != 0;
}
