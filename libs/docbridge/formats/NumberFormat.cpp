/*
 * Renders a cell's number as text by its spreadsheet format code, in one fixed style: decimal
 * comma, thousands parted by spaces, dates as day.month.year. formatNumber picks the section that
 * fits the value's sign and has it tokenized; a single date token sends it to formatDate,
 * otherwise formatWithTokens lays the digits over the placeholders. Both fall back on
 * formatGeneral, for instance for serials out of range or for fractions. Separate helpers supply
 * the built-in format codes by id, rewrite ISO dates in the same style and translate error codes
 * into Russian.
 */
#include "NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace docbridge {

namespace {

std::u16string ascii(const char *s)
{
    std::u16string out;
    for (; *s; ++s)
        out.push_back(char16_t(static_cast<unsigned char>(*s)));
    return out;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(long long z, int &y, int &m, int &d)
{
    // Counts from 1 March of year 0, so that a leap day is the last day of its year, and works in
    // eras of 400 years (146097 days). Day 0 becomes 719468: era 4, year 369 of the era, day 306
    // of that year, which is 1 January 1970.
    z += 719468;
    // Division truncates toward zero, so a negative day is shifted first to land in the era below.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long year = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February end a year that began in March, so they belong to the next calendar
    // year.
    y = int(year + (m <= 2));
}

constexpr long long kDays1899_12_30 = -25569; // days from 1970-01-01
constexpr long long kDays1904_01_01 = -24107;

void appendTwo(std::u16string &out, long long n)
{
    out.push_back(char16_t(u'0' + (n / 10) % 10));
    out.push_back(char16_t(u'0' + n % 10));
}

struct Sections {
    std::vector<std::u16string_view> parts;
};

// Splits at semicolons outside quotes and brackets and not escaped by the character before. There
// is at least one part, even for an empty format, which formatNumber relies on. The parts are
// views into format and must not outlive it.
Sections splitSections(std::u16string_view format)
{
    Sections s;
    std::size_t start = 0;
    bool quoted = false;
    bool bracket = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        if (quoted) {
            if (c == u'"')
                quoted = false;
        } else if (bracket) {
            if (c == u']')
                bracket = false;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'[') {
            bracket = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u';') {
            s.parts.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    s.parts.push_back(format.substr(start));
    return s;
}

enum class Tok : unsigned char { Literal, Zero, Hash, Question, Point, Comma, Percent, ExpPlus, ExpMinus, General, Text, Date, Slash };

struct Token {
    Tok kind;
    std::u16string text; // the literal text, or the date letters
};

bool startsWithNoCase(std::u16string_view s, std::size_t at, const char *word)
{
    for (std::size_t k = 0; word[k]; ++k) {
        if (at + k >= s.size())
            return false;
        char16_t c = s[at + k];
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
        char16_t w = char16_t(word[k]);
        if (w >= u'A' && w <= u'Z')
            w = char16_t(w - u'A' + u'a');
        if (c != w)
            return false;
    }
    return true;
}

bool isDateLetter(char16_t c)
{
    switch (c) {
    case u'd': case u'D': case u'm': case u'M': case u'y': case u'Y':
    case u'h': case u'H': case u's': case u'S': case u'e': case u'b': case u'B': case u'g': case u'G':
        return true;
    default:
        return false;
    }
}

// The order of the tests matters: whole words such as General and am/pm come before single
// letters, since g, e and m are date letters too. Neighbouring literals merge into one token.
std::vector<Token> tokenize(std::u16string_view s)
{
    std::vector<Token> out;
    auto literal = [&](std::u16string_view text) {
        if (!out.empty() && out.back().kind == Tok::Literal)
            out.back().text += text;
        else
            out.push_back({Tok::Literal, std::u16string(text)});
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c == u'"') {
            const std::size_t end = s.find(u'"', i + 1);
            // An unclosed quote runs to the end of the section; unclosed brackets below do the
            // same.
            const std::size_t stop = end == std::u16string_view::npos ? s.size() : end;
            literal(s.substr(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < s.size())
                literal(s.substr(++i, 1));
        } else if (c == u'_') {
            // The underscore asks for a gap as wide as the next character; here that is one plain
            // space.
            ++i;
            literal(u" ");
        } else if (c == u'*') {
            ++i;
        } else if (c == u'[') {
            const std::size_t end = s.find(u']', i + 1);
            const std::size_t stop = end == std::u16string_view::npos ? s.size() : end;
            const std::u16string_view inner = s.substr(i + 1, stop - i - 1);
            // "[$€-407]" leaves the literal €, and "[$-419]" leaves empty text. A bracket such as
            // [Red] matches neither branch and is dropped.
            if (!inner.empty() && inner[0] == u'$') {
                const std::size_t dash = inner.find(u'-');
                literal(inner.substr(1, dash == std::u16string_view::npos ? std::u16string_view::npos : dash - 1));
            } else if (!inner.empty() && (inner[0] == u'h' || inner[0] == u'H' || inner[0] == u'm' || inner[0] == u'M'
                                          || inner[0] == u's' || inner[0] == u'S')) {
                out.push_back({Tok::Date, u"[" + std::u16string(1, char16_t(inner[0] | 0x20)) + u"]"});
            }
            i = stop;
        } else if (startsWithNoCase(s, i, "general")) {
            out.push_back({Tok::General, {}});
            i += 6;
        } else if (startsWithNoCase(s, i, "am/pm")) {
            out.push_back({Tok::Date, u"ampm"});
            i += 4;
        } else if (startsWithNoCase(s, i, "a/p")) {
            out.push_back({Tok::Date, u"ampm"});
            i += 2;
        } else if (c == u'0') {
            out.push_back({Tok::Zero, {}});
        } else if (c == u'#') {
            out.push_back({Tok::Hash, {}});
        } else if (c == u'?') {
            out.push_back({Tok::Question, {}});
        } else if (c == u'.') {
            out.push_back({Tok::Point, {}});
        } else if (c == u',') {
            out.push_back({Tok::Comma, {}});
        } else if (c == u'%') {
            // Two tokens: one makes formatWithTokens multiply by 100, the other shows the sign
            // where it stands.
            out.push_back({Tok::Percent, {}});
            literal(u"%");
        } else if (c == u'@') {
            out.push_back({Tok::Text, {}});
        } else if (c == u'/') {
            out.push_back({Tok::Slash, {}});
        } else if ((c == u'E' || c == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            // Must precede the date letters, because a lone e is one of them.
            out.push_back({s[i + 1] == u'+' ? Tok::ExpPlus : Tok::ExpMinus, {}});
            ++i;
        } else if (isDateLetter(c)) {
            std::u16string run(1, char16_t(c | 0x20));
            while (i + 1 < s.size() && (s[i + 1] | 0x20) == (c | 0x20)) {
                run.push_back(char16_t(c | 0x20));
                ++i;
            }
            out.push_back({Tok::Date, run});
        } else {
            literal(s.substr(i, 1));
        }
    }
    return out;
}

bool isDigitToken(Tok t) { return t == Tok::Zero || t == Tok::Hash || t == Tok::Question; }

// The tokens only decide which parts appear, not their order, width or separators: "d-mmm-yy"
// still gives dd.mm.yyyy, and "mm:ss" also shows the hours. Literals in the format are not copied.
std::u16string formatDate(double serial, const std::vector<Token> &tokens, bool date1904)
{
    bool hasDate = false;
    bool hasHour = false;
    bool hasSecond = false;
    bool elapsedHours = false;
    bool hasMinuteOnly = false;
    for (const Token &t : tokens) {
        if (t.kind != Tok::Date)
            continue;
        // Takes the letter inside "[h]". The token "ampm" begins with a and sets nothing, so the
        // clock stays at 24 hours.
        const char16_t c = t.text[0] == u'[' ? t.text[1] : t.text[0];
        if (t.text[0] == u'[' && c == u'h')
            elapsedHours = true;
        if (c == u'd' || c == u'y' || c == u'e' || c == u'b' || c == u'g')
            hasDate = true;
        else if (c == u'h')
            hasHour = true;
        else if (c == u's')
            hasSecond = true;
        else if (c == u'm')
            hasMinuteOnly = true;
    }
    if (!hasDate && !hasHour && !hasSecond && hasMinuteOnly)
        hasDate = true; // "mmm" alone is a month
    const double maxSerial = 2958465.0 + 1.0;
    // 2958465 is 31.12.9999 in the 1900 system; serials beyond that or below zero are shown as
    // plain numbers.
    if (!(serial >= 0) || serial >= maxSerial)
        return formatGeneral(serial);
    long long days = static_cast<long long>(std::floor(serial));
    long long seconds = std::llround((serial - double(days)) * 86400.0);
    // Rounding to whole seconds can fill the day: 1.999999 gives 86400 seconds, which becomes day
    // 2 at 00:00.
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    std::u16string out;
    if (hasDate) {
        int y = 0, m = 0, d = 0;
        if (!date1904 && days == 60) {
            y = 1900, m = 2, d = 29; // the 1900 system's own 29 February
        } else if (!date1904 && days == 0) {
            y = 1900, m = 1, d = 0;
        } else {
            const long long base = date1904 ? kDays1904_01_01 : kDays1899_12_30;
            // Below the invented 29 February the 1900 system runs one day behind the base date,
            // hence the extra 1: serial 1 is 1 January 1900, and serial 61, without it, is 1
            // March.
            civilFromDays(base + days + (!date1904 && days < 60 ? 1 : 0), y, m, d);
        }
        appendTwo(out, d);
        out.push_back(u'.');
        appendTwo(out, m);
        out.push_back(u'.');
        for (int div = 1000; div > 0; div /= 10)
            out.push_back(char16_t(u'0' + (y / div) % 10));
    }
    if (hasHour || hasSecond) {
        if (!out.empty())
            out.push_back(u' ');
        // Only "[h]" adds the whole days: 1.5 shows as 36:00 with "[h]:mm" but as 12:00 with
        // "h:mm".
        long long hours = seconds / 3600;
        if (elapsedHours)
            hours += days * 24;
        // appendTwo keeps just the last two digits, so longer counts are written out in full.
        if (hours >= 100)
            out += ascii(std::to_string(hours).c_str());
        else
            appendTwo(out, hours);
        out.push_back(u':');
        appendTwo(out, (seconds / 60) % 60);
        if (hasSecond) {
            out.push_back(u':');
            appendTwo(out, seconds % 60);
        }
    }
    return out;
}

std::u16string groupThousands(const std::string &digits)
{
    std::u16string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.push_back(u' ');
        out.push_back(char16_t(digits[i]));
    }
    return out;
}

// Locates the placeholders, scales the value, prints it with snprintf and then distributes the
// digits over the tokens. The digits come from the absolute value; negativeSign tells whether a
// minus is to be added, since a format's own negative section brings its own.
std::u16string formatWithTokens(double value, const std::vector<Token> &tokens, bool negativeSign)
{
    // Where the number sits: integer placeholders, the point, decimals, exponent.
    int firstDigit = -1;
    int lastIntDigit = -1;
    int point = -1;
    int exponent = -1;
    int percents = 0;
    bool general = false;
    bool slash = false;
    for (int i = 0; i < int(tokens.size()); ++i) {
        const Tok k = tokens[i].kind;
        if (k == Tok::General || k == Tok::Text)
            general = true;
        else if (k == Tok::Percent)
            ++percents;
        else if (k == Tok::Slash)
            slash = true;
        else if (k == Tok::Point && point < 0 && exponent < 0)
            point = i;
        else if ((k == Tok::ExpPlus || k == Tok::ExpMinus) && exponent < 0)
            exponent = i;
        else if (isDigitToken(k)) {
            if (firstDigit < 0)
                firstDigit = i;
            // Stays -1 for a format such as ".00" that has no integer places; later steps test for
            // that.
            if (point < 0 && exponent < 0)
                lastIntDigit = i;
        }
    }
    std::u16string sign = negativeSign ? u"-" : u"";
    if (firstDigit < 0 || slash) {
        // Literal text only, General, or a fraction: the number in General
        // form where the format puts it (or after the literals).
        std::u16string out;
        bool placed = false;
        for (const Token &t : tokens) {
            if (t.kind == Tok::Literal) {
                out += t.text;
            } else if ((t.kind == Tok::General || t.kind == Tok::Text) && !placed) {
                out += sign + formatGeneral(value);
                placed = true;
            }
        }
        // A section of literals alone shows no number, just its text.
        if (!placed && (slash || firstDigit >= 0 || general))
            out = sign + formatGeneral(value) + out;
        return out;
    }

    // Thousands groups and scaling by commas among / after the integer digits.
    bool grouping = false;
    int scale = 0;
    const int intEnd = point >= 0 ? point : (exponent >= 0 ? exponent : int(tokens.size()));
    // A comma between integer places asks for groups; one after the last place divides by 1000. So
    // 1234567 gives "1 234 567" with "#,##0" and "1235" with "0,".
    for (int i = firstDigit; i < intEnd; ++i) {
        if (tokens[i].kind != Tok::Comma)
            continue;
        if (i < lastIntDigit)
            grouping = true;
        else
            ++scale;
    }
    double v = std::fabs(value);
    for (int i = 0; i < percents; ++i)
        v *= 100.0;
    for (int i = 0; i < scale; ++i)
        v /= 1000.0;

    int decimals = 0;
    int expDigits = 0;
    const int decEnd = exponent >= 0 ? exponent : int(tokens.size());
    if (point >= 0)
        for (int i = point + 1; i < decEnd; ++i)
            if (isDigitToken(tokens[i].kind))
                ++decimals;
    if (exponent >= 0)
        for (int i = exponent + 1; i < int(tokens.size()); ++i)
            if (isDigitToken(tokens[i].kind))
                ++expDigits;
    // Together with the 1e300 limit below this keeps the printed number within the buffer: about
    // 300 integer digits, a point and 30 decimals. Further decimal places are filled with zeros.
    decimals = std::min(decimals, 30);

    long long exp10 = 0;
    if (exponent >= 0 && v > 0) {
        int intPlaces = 0;
        for (int i = firstDigit; i <= lastIntDigit && i >= 0; ++i)
            if (isDigitToken(tokens[i].kind))
                ++intPlaces;
        exp10 = static_cast<long long>(std::floor(std::log10(v)));
        // Several integer places make the exponent a multiple of their count. With "##0.0E+0",
        // 12345 has exponent 4, lowered to 3, and shows as 12,3E+3. The remainder of a negative
        // exponent is negative, so it is first brought into range.
        if (intPlaces > 1) {
            long long r = exp10 % intPlaces;
            if (r < 0)
                r += intPlaces;
            exp10 -= r;
        }
        v /= std::pow(10.0, double(exp10));
    }

    char buffer[400];
    if (v >= 1e300)
        return sign + formatGeneral(value);
    // The steps below look for '.', so the C numeric locale must use a point as its decimal mark.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    std::string text = buffer;
    if (exponent >= 0 && text.size() > 1 && v > 0) {
        // Rounding may carry into a new digit (9.99 -> 10.0).
        const std::size_t dot = text.find('.');
        const std::string ip = text.substr(0, dot);
        int intPlaces = 0;
        for (int i = firstDigit; i <= lastIntDigit && i >= 0; ++i)
            if (isDigitToken(tokens[i].kind))
                ++intPlaces;
        // With "0.00E+00", 9.996 prints as 10.00, two digits for one place; it is divided again
        // and ends as 1,00E+01.
        if (int(ip.size()) > std::max(intPlaces, 1)) {
            v /= 10.0;
            ++exp10;
            std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
            text = buffer;
        }
    }
    const std::size_t dot = text.find('.');
    std::string intDigits = text.substr(0, dot);
    std::string fracDigits = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    // Without a 0 among the integer places a lone zero is not shown: "#.00" turns 0.5 into ",50".
    if (intDigits == "0") {
        bool zeroPlaceholder = false;
        for (int i = firstDigit; i <= lastIntDigit && i >= 0; ++i)
            zeroPlaceholder = zeroPlaceholder || tokens[i].kind == Tok::Zero;
        if (!zeroPlaceholder)
            intDigits.clear();
    }

    std::u16string out;
    // Leading literals.
    for (int i = 0; i < firstDigit; ++i)
        if (tokens[i].kind == Tok::Literal)
            out += tokens[i].text;
    out += sign;

    // Integer part.
    std::u16string intPart;
    if (grouping) {
        int zeros = 0;
        for (int i = firstDigit; i <= lastIntDigit; ++i)
            zeros += tokens[i].kind == Tok::Zero;
        // Zeros are added before grouping so that they are grouped too: 5 with "0,000" gives "0
        // 005".
        while (int(intDigits.size()) < zeros)
            intDigits.insert(intDigits.begin(), '0');
        intPart = groupThousands(intDigits);
        // Literals standing among the placeholders keep their place after the digits.
    } else if (lastIntDigit >= 0) {
        // Fill placeholders from the right; literals among them stay where
        // they are; digits beyond the leftmost placeholder go before it.
        long long next = static_cast<long long>(intDigits.size()) - 1;
        std::u16string reversed;
        for (int i = lastIntDigit; i >= firstDigit; --i) {
            const Token &t = tokens[i];
            if (t.kind == Tok::Literal) {
                for (auto it = t.text.rbegin(); it != t.text.rend(); ++it)
                    reversed.push_back(*it);
            } else if (isDigitToken(t.kind)) {
                if (next >= 0)
                    reversed.push_back(char16_t(intDigits[std::size_t(next--)]));
                else if (t.kind == Tok::Zero)
                    reversed.push_back(u'0');
                else if (t.kind == Tok::Question)
                    reversed.push_back(u' ');
                if (i == firstDigit)
                    while (next >= 0)
                        reversed.push_back(char16_t(intDigits[std::size_t(next--)]));
            }
        }
        intPart.assign(reversed.rbegin(), reversed.rend());
    } else {
        // No integer places: the digits are written as they are, so 12.5 with ".00" gives "12,50".
        intPart = std::u16string(intDigits.begin(), intDigits.end());
    }
    out += intPart;

    // Point and decimals.
    int after = lastIntDigit >= 0 ? lastIntDigit + 1 : firstDigit;
    if (point >= 0) {
        for (int i = after; i < point; ++i)
            if (tokens[i].kind == Tok::Literal)
                out += tokens[i].text;
        // Written even if all decimals are dropped below: 5 with "0.##" shows as "5,".
        out.push_back(u',');
        std::u16string frac;
        std::size_t f = 0;
        std::u16string pendingHash;
        for (int i = point + 1; i < decEnd; ++i) {
            const Token &t = tokens[i];
            if (t.kind == Tok::Literal) {
                frac += t.text;
            } else if (isDigitToken(t.kind)) {
                const char d = f < fracDigits.size() ? fracDigits[f] : '0';
                ++f;
                frac.push_back(char16_t(d));
            }
        }
        // Trailing zeros of '#' and '?' places are not shown.
        std::size_t keep = frac.size();
        // Goes leftwards from the last place and stops at a 0 place, a literal or a digit other
        // than zero. 1.5 with "0.0##" has decimals 500; both # places drop their zero and "1,5"
        // remains.
        for (int i = decEnd - 1; i > point && keep > 0; --i) {
            const Tok k = tokens[i].kind;
            if (k == Tok::Literal)
                break;
            if (!isDigitToken(k))
                continue;
            if (k == Tok::Zero || frac[keep - 1] != u'0')
                break;
            if (k == Tok::Question)
                frac[keep - 1] = u' ';
            else
                --keep;
        }
        frac.resize(keep);
        out += frac;
        after = decEnd;
    } else {
        after = lastIntDigit + 1;
    }

    if (exponent >= 0) {
        out.push_back(u'E');
        // A plus appears only for E+, a minus for either form; the magnitude is then padded to the
        // number of exponent places.
        if (exp10 < 0)
            out.push_back(u'-');
        else if (tokens[exponent].kind == Tok::ExpPlus)
            out.push_back(u'+');
        std::string e = std::to_string(exp10 < 0 ? -exp10 : exp10);
        while (int(e.size()) < expDigits)
            e.insert(e.begin(), '0');
        out += std::u16string(e.begin(), e.end());
        after = int(tokens.size());
        // Trailing literals after the exponent digits.
        for (int i = exponent + 1; i < int(tokens.size()); ++i)
            if (tokens[i].kind == Tok::Literal)
                out += tokens[i].text;
        return out;
    }
    for (int i = after; i < int(tokens.size()); ++i)
        if (tokens[i].kind == Tok::Literal)
            out += tokens[i].text;
    return out;
}

} // namespace

std::u16string formatGeneral(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return u"#ЧИСЛО!";
    char buffer[64];
    // Whole numbers below 1e21 keep all their digits; anything else gets 15 significant ones,
    // which hides binary noise: 0.1 + 0.2 shows as 0,3.
    if (value == std::trunc(value) && std::fabs(value) < 1e21) {
        // Replaces negative zero, which would print as "-0".
        std::snprintf(buffer, sizeof buffer, "%.0f", value == 0 ? 0.0 : value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.15g", value);
    }
    std::u16string out;
    for (const char *p = buffer; *p; ++p) {
        char c = *p;
        if (c == '.')
            c = ',';
        else if (c == 'e')
            c = 'E';
        out.push_back(char16_t(c));
    }
    return out;
}

std::u16string formatNumber(double value, std::u16string_view format, bool date1904)
{
    if (std::isnan(value) || std::isinf(value))
        return formatGeneral(value);
    if (format.empty() || startsWithNoCase(format, 0, "general") && format.size() == 7 || format == u"@")
        return formatGeneral(value);
    const Sections sections = splitSections(format);
    std::u16string_view section = sections.parts[0];
    bool negativeSign = value < 0;
    // The second section carries its own sign, so -1234 with "#,##0;[Red]-#,##0" gets one minus,
    // from the literal. If that section is empty, the first is used with a minus added. An empty
    // third section hides zeros: "0;-0;" shows nothing for 0.
    if (value < 0 && sections.parts.size() >= 2 && !sections.parts[1].empty()) {
        section = sections.parts[1];
        negativeSign = false;
    } else if (value == 0 && sections.parts.size() >= 3) {
        section = sections.parts[2];
    }
    const std::vector<Token> tokens = tokenize(section);
    for (const Token &t : tokens)
        if (t.kind == Tok::Date)
            return formatDate(value, tokens, date1904);
    return formatWithTokens(value, tokens, negativeSign);
}

// An id outside the table gives an empty format, which formatNumber treats as General.
std::u16string_view builtinFormat(int id)
{
    switch (id) {
    case 0: return u"General";
    case 1: return u"0";
    case 2: return u"0.00";
    case 3: return u"#,##0";
    case 4: return u"#,##0.00";
    case 5: case 37: return u"#,##0;-#,##0";
    case 6: case 38: return u"#,##0;[Red]-#,##0";
    case 7: case 39: return u"#,##0.00;-#,##0.00";
    case 8: case 40: return u"#,##0.00;[Red]-#,##0.00";
    case 9: return u"0%";
    case 10: return u"0.00%";
    case 11: return u"0.00E+00";
    case 12: return u"# ?/?";
    // Split so that the source does not contain the trigraph for a backslash, two question marks
    // and a slash.
    case 13: return u"# ?" u"?/?" u"?";
    case 14: return u"dd.mm.yyyy";
    case 15: return u"d-mmm-yy";
    case 16: return u"d-mmm";
    case 17: return u"mmm-yy";
    case 18: return u"h:mm AM/PM";
    case 19: return u"h:mm:ss AM/PM";
    case 20: return u"h:mm";
    case 21: return u"h:mm:ss";
    case 22: return u"dd.mm.yyyy h:mm";
    case 41: return u"#,##0;-#,##0";
    case 42: return u"#,##0;-#,##0";
    case 43: return u"#,##0.00;-#,##0.00";
    case 44: return u"#,##0.00;-#,##0.00";
    case 45: return u"mm:ss";
    case 46: return u"[h]:mm:ss";
    case 47: return u"mm:ss.0";
    case 48: return u"##0.0E+0";
    case 49: return u"@";
    default:
        // Locale-dependent date formats of East Asian versions.
        if ((id >= 27 && id <= 36) || (id >= 50 && id <= 58))
            return u"dd.mm.yyyy";
        return {};
    }
}

} // namespace docbridge

namespace docbridge {

namespace {

// Reads exactly n digits. On failure out is left alone, so a caller's default stays in place.
bool digits(std::u16string_view s, std::size_t at, std::size_t n, unsigned &out)
{
    if (at + n > s.size())
        return false;
    unsigned v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return false;
        v = v * 10 + unsigned(s[i] - u'0');
    }
    out = v;
    return true;
}

} // namespace

// "2024-03-05T14:30" becomes "05.03.2024 14:30". Text that does not begin with a date of this
// shape is returned unchanged, and whatever follows the seconds is ignored.
std::u16string isoDateText(std::u16string_view s)
{
    unsigned y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    if (!digits(s, 0, 4, y) || s.size() < 10 || s[4] != u'-' || !digits(s, 5, 2, m) || s[7] != u'-'
        || !digits(s, 8, 2, d))
        return std::u16string(s);
    char buffer[40];
    int n = std::snprintf(buffer, sizeof buffer, "%02u.%02u.%04u", d, m, y);
    if (s.size() >= 16 && s[10] == u'T' && digits(s, 11, 2, hh) && digits(s, 14, 2, mm)) {
        // The result is not tested: without seconds ss stays 0 and the shorter form is written.
        digits(s, 17, 2, ss);
        // Midnight is taken as a date without a time, so no 00:00 is added.
        if (hh || mm || ss)
            n += ss ? std::snprintf(buffer + n, sizeof buffer - std::size_t(n), " %02u:%02u:%02u", hh, mm, ss)
                    : std::snprintf(buffer + n, sizeof buffer - std::size_t(n), " %02u:%02u", hh, mm);
    }
    return std::u16string(buffer, buffer + n);
}

// Matches the whole code, case included, and returns nullptr for others, which the caller must
// check. The texts are literals and stay valid for the whole run.
const char16_t *russianError(std::u16string_view code)
{
    static const std::pair<std::u16string_view, const char16_t *> map[] = {
        {u"#NULL!", u"#ПУСТО!"}, {u"#DIV/0!", u"#ДЕЛ/0!"}, {u"#VALUE!", u"#ЗНАЧ!"}, {u"#REF!", u"#ССЫЛ!"},
        {u"#NAME?", u"#ИМЯ?"},   {u"#NUM!", u"#ЧИСЛО!"},   {u"#N/A", u"#Н/Д"},
    };
    for (const auto &[en, ru] : map)
        if (code == en)
            return ru;
    return nullptr;
}

} // namespace docbridge
