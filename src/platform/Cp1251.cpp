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
        // Must come before the loop, which overwrites only the units the code page has; the rest
        // stay '?'.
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
    // Counts UTF-16 units, so a character stored as a surrogate pair comes out as two '?'.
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
        // A real question mark also encodes to '?', so it is excluded from the test for a missing
        // character.
        if (back[ch.unicode()] == '?' && ch != QLatin1Char('?'))
            return false;
    }
    return true;
}

namespace {

// The stand-in of a character the code page lacks; nullptr: "?".
const char16_t *standInFor(char32_t c)
{
    switch (c) {
    case 0x20BD: // the rouble sign
        return u"руб.";
    case 0x2000: case 0x2001: case 0x2002: case 0x2003: case 0x2004: case 0x2005:
    case 0x2006: case 0x2007: case 0x2008: case 0x2009: case 0x200A: case 0x202F:
    case 0x205F: case 0x3000: // en, em, thin and the other typographic spaces
        return u" ";
    case 0x2010: case 0x2011: case 0x2012: case 0x2043: case 0x2212: case 0xFE63: case 0xFF0D: // hyphens, minus
        return u"-";
    case 0x200B: case 0x200C: case 0x200D: case 0x200E: case 0x200F: case 0x2060: case 0xFEFF:
        return u""; // zero-width spaces, joiners and direction marks show nothing
    default:
        return nullptr;
    }
}

} // namespace

QString withStandIns(QStringView text)
{
    if (canEncode(text))
        return text.toString();
    // A letter and its accent typed or pasted apart make one character.
    const QString composed = text.toString().normalized(QString::NormalizationForm_C);
    const auto &back = tables().fromUnicode;
    QString out;
    out.reserve(composed.size());
    for (qsizetype i = 0; i < composed.size(); ++i) {
        const QChar ch = composed.at(i);
        if (back[ch.unicode()] != '?' || ch == QLatin1Char('?')) {
            out.append(ch);
            continue;
        }
        char32_t code = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < composed.size() && composed.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(ch, composed.at(++i));
        if (const char16_t *standIn = standInFor(code))
            out.append(QStringView(standIn));
        else
            out.append(QLatin1Char('?'));
    }
    return out;
}

QChar charAt(unsigned char b) { return QChar(tables().toUnicode[b]); }

} // namespace Cp1251
