#include "modules/FieldcheckLibrary.h"

#include "platform/Cp1251.h"
#include "varnel_abi.h"

#include <cstring>

namespace {

// A text in Windows-1251 for one call; a field's text needs no allocation.
class EncodedText
{
public:
    explicit EncodedText(const QString &text)
    {
        if (text.size() <= qsizetype(sizeof m_small)) {
            m_data = m_small;
            m_size = Cp1251::encodeInto(text, m_small, qsizetype(sizeof m_small));
        } else {
            m_large = Cp1251::encode(text);
            m_data = m_large.constData();
            m_size = m_large.size();
        }
    }
    const char *data() const { return m_data; }
    int32_t size() const { return int32_t(m_size); }

private:
    char m_small[256];
    QByteArray m_large;
    const char *m_data = nullptr;
    qsizetype m_size = 0;
};

} // namespace

FieldcheckLibrary::FieldcheckLibrary()
    : m_module(libraryName())
    , m_correctTel(m_module.symbol("CorrectTelephoneNumber"))
    , m_correctFio(m_module.symbol("CorrectFIOString"))
{
}

bool FieldcheckLibrary::CorrectTelephoneNumber(const QString &tel) const
{
    const auto fn = reinterpret_cast<CorrectTelephoneNumberFn>(m_correctTel);
    if (!fn)
        return true;
    const EncodedText bytes(tel);
    return fn(bytes.data(), bytes.size()) != 0;
}

bool FieldcheckLibrary::CorrectFIOString(const QString &fio, const QString &listName) const
{
    const auto fn = reinterpret_cast<CorrectFIOStringFn>(m_correctFio);
    if (!fn)
        return true;
    const EncodedText bytes(fio);
    const EncodedText list(listName);
    return fn(bytes.data(), bytes.size(), list.data(), list.size()) != 0;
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
