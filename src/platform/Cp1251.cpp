#include "platform/Cp1251.h"

#include <QStringDecoder>
#include <array>

namespace {

struct Tables {
    std::array<char16_t, 256> toUnicode{};
    // Every UTF-16 unit's byte; '?' for the characters the code page lacks.
    std::array<unsigned char, 0x10000> fromUnicode{};

    Tables()
    {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        fromUnicode.fill('?');
        QStringDecoder decoder("windows-1251");
        const QString decoded = decoder.decode(all);
        Q_ASSERT(decoded.size() == 256);
        for (int i = 0; i < 256; ++i) {
            const char16_t c = i < decoded.size() ? decoded.at(i).unicode() : char16_t(u'?');
            toUnicode[i] = c;
            // The code page's one unassigned byte (0x98) decodes to U+FFFD; it
            // must never be produced by encoding.
            if (c != 0xFFFD)
                fromUnicode[c] = uchar(i);
        }
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

} // namespace

namespace Cp1251 {

void decodeInto(const char *data, qsizetype length, QChar *out)
{
    const auto &map = tables().toUnicode;
    for (qsizetype i = 0; i < length; ++i)
        out[i] = QChar(map[uchar(data[i])]);
}

QString decode(const char *data, qsizetype length)
{
    if (!data || length <= 0)
        return {};
    QString out(length, Qt::Uninitialized);
    decodeInto(data, length, out.data());
    return out;
}

QString decode(QByteArrayView bytes) { return decode(bytes.data(), bytes.size()); }

qsizetype encodeInto(QStringView text, char *out, qsizetype capacity)
{
    const unsigned char *back = tables().fromUnicode.data();
    const char16_t *src = text.utf16();
    const qsizetype n = qMin(text.size(), capacity);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = char(back[src[i]]);
    return n;
}

QByteArray encode(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    encodeInto(text, out.data(), out.size());
    return out;
}

bool canEncode(QStringView text)
{
    const auto &back = tables().fromUnicode;
    for (QChar ch : text) {
        if (back[ch.unicode()] == '?' && ch != QLatin1Char('?'))
            return false;
    }
    return true;
}

QChar charAt(unsigned char b) { return QChar(tables().toUnicode[b]); }

} // namespace Cp1251
