/*
 * Turns typed text into a record number, either strictly or by repair. ReadRecordNumber refuses
 * text that is not wholly a number, while KeepDigits and DigitsValue salvage the digits from
 * whatever was typed.
 */
#include "editing/DeleteNumber.h"

#include <limits>

namespace {

int HexValue(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

std::optional<int> ReadRecordNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < size && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < size && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < size && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it, such as "-" or "0x", ends here, as does empty
    // text.
    if (i >= size)
        return std::nullopt;
    // Accumulated as a magnitude; a negative number may reach one more.
    const qint64 limit = negative ? qint64(std::numeric_limits<int>::max()) + 1 : std::numeric_limits<int>::max();
    qint64 value = 0;
    for (; i < size; ++i) {
        const int digit = HexValue(text[i]);
        // Base 10 refuses the letters that HexValue knows: "1F" fails, "$1F" gives 31. A trailing
        // blank fails too.
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > limit)
            return std::nullopt;
    }
    return int(negative ? -value : value);
}

QString KeepDigits(QStringView text)
{
    // Signs and prefixes are lost as well: "-12a3" becomes "123".
    QString digits;
    for (QChar ch : text) {
        if (ch.unicode() >= u'0' && ch.unicode() <= u'9')
            digits.append(ch);
    }
    return digits;
}

int DigitsValue(QStringView digits)
{
    qint64 value = 0;
    for (QChar ch : digits) {
        if (ch.unicode() < u'0' || ch.unicode() > u'9')
            continue;
        value = value * 10 + (ch.unicode() - u'0');
        // Stopping here also keeps a very long digit string from overflowing the 64-bit value.
        if (value > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
    }
    return int(value);
}
