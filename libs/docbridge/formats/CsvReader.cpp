#include "CsvReader.h"

#include "TextDecoding.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace docbridge {

namespace {

// The order matters: when candidates tie in detectSeparator, the earlier one wins.
constexpr char16_t kCandidates[] = {u';', u'\t', u','};

bool lineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

// "sep=;" on the first line, as Excel writes it: its length with the line end.
std::size_t sepLine(std::u16string_view text, char16_t &separator)
{
    if (text.size() < 5 || (text.substr(0, 4) != u"sep=" && text.substr(0, 4) != u"SEP="))
        return 0;
    std::size_t i = 5;
    // Further text after the separator makes this a data line. "sep=;" with CR LF gives 7, while
    // "sep=ab" gives 0 and leaves separator untouched.
    if (i < text.size() && !lineEnd(text[i]))
        return 0;
    separator = text[4];
    if (separator == u'"')
        return 0;
    if (i < text.size() && text[i] == u'\r')
        ++i;
    if (i < text.size() && text[i] == u'\n')
        ++i;
    return i;
}

void parse(std::u16string_view text, char16_t sep, CellSink &sink);

// Up to this many characters the decoded text is kept for the reads; a
// longer file is decoded again for each.
constexpr std::size_t kKeptText = std::size_t(4) << 20;

class CsvSource final : public TableSource
{
public:
    CsvSource(Bytes file, char16_t sep, std::size_t skip, std::u16string text)
        : m_file(file), m_sep(sep), m_skip(skip), m_text(std::move(text)) {}
    int count() const override { return 1; }
    TableInfo info(int) const override { return {}; }
    bool read(int number, CellSink &sink, std::string &error) override
    {
        if (number != 1) {
            error = "no such sheet";
            return false;
        }
        if (!m_text.empty()) {
            parse(std::u16string_view(m_text).substr(std::min(m_skip, m_text.size())), m_sep, sink);
            return true;
        }
        const std::u16string text = decodeText(m_file);
        parse(std::u16string_view(text).substr(std::min(m_skip, text.size())), m_sep, sink);
        return true;
    }

private:
    Bytes m_file;
    char16_t m_sep;
    std::size_t m_skip;
    std::u16string m_text; // empty when too long to keep
};

void parse(std::u16string_view text, char16_t sep, CellSink &sink)
{
    std::uint32_t row = 0, col = 0;
    // A field is assembled as far as the sink can use it.
    const std::size_t limit = std::min(sink.textLimit(), kMaxCellText);
    std::u16string field;
    const std::size_t n = text.size();
    std::size_t i = 0;
    auto emit = [&] {
        if (!field.empty())
            sink.cell(row, col, field);
        field.clear();
    };
    auto append = [&](std::u16string_view s) { appendUpTo(field, s, limit); };
    const std::uint64_t sepLanes = std::uint64_t(sep) * 0x0001000100010001ull;
    auto plainUpToEnd = [&] {
        const std::size_t start = i;
        while (i < n && text[i] != sep && !lineEnd(text[i]))
            ++i;
        append(text.substr(start, i - start));
    };
    while (i < n) {
        // One field.
        if (text[i] == u'"') {
            const std::size_t open = i;
            std::size_t j = i + 1;
            bool closed = false;
            field.clear();
            while (j < n) {
                const std::size_t q = text.find(u'"', j);
                if (q == std::u16string_view::npos) {
                    j = n;
                    break;
                }
                append(text.substr(j, q - j));
                if (q + 1 < n && text[q + 1] == u'"') {
                    append(u"\"");
                    j = q + 2;
                    continue;
                }
                j = q + 1;
                closed = true;
                break;
            }
            if (closed) {
                i = j;
                // Anything between the closing quote and the separator is kept.
                plainUpToEnd();
            } else {
                // Never closed: a plain quote, the field ends with its line.
                field.clear();
                i = open;
                plainUpToEnd();
            }
        } else {
            // A plain field is given as it lies in the text. Four
            // characters at a time while none is the separator or a line end.
            const std::size_t start = i;
            while (i + 4 <= n) {
                std::uint64_t four;
                std::memcpy(&four, text.data() + i, 8);
                auto hasZero = [](std::uint64_t x) {
                    return (x - 0x0001000100010001ull) & ~x & 0x8000800080008000ull;
                };
                if (hasZero(four ^ sepLanes) | hasZero(four ^ 0x000D000D000D000Dull) | hasZero(four ^ 0x000A000A000A000Aull))
                    break;
                i += 4;
            }
            while (i < n && text[i] != sep && !lineEnd(text[i]))
                ++i;
            if (i > start)
                sink.cell(row, col, text.substr(start, std::min(i - start, limit)));
        }
        emit();
        if (i >= n)
            break;
        if (text[i] == sep) {
            ++i;
            ++col;
            if (i >= n)
                break;
            continue;
        }
        // A line end: CR LF, LF or CR.
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        ++i;
        if (sink.doneAfter(row))
            return;
        ++row;
        col = 0;
    }
}

} // namespace

char16_t detectSeparator(std::u16string_view text)
{
    char16_t named = 0;
    if (sepLine(text, named))
        return named;
    // Counts per line of each candidate, outside quotes, over the first lines.
    constexpr int kLines = 20;
    std::array<std::array<int, kLines>, 3> counts{};
    int lines = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size() && i < 65536 && lines < kLines; ++i) {
        const char16_t c = text[i];
        if (c == u'"') {
            // A doubled quote flips the flag twice and so changes nothing.
            quoted = !quoted;
        } else if (!quoted && lineEnd(c)) {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            ++lines;
        } else if (!quoted) {
            for (int k = 0; k < 3; ++k)
                if (c == kCandidates[k])
                    ++counts[std::size_t(k)][std::size_t(lines)];
        }
    }
    // If the text did end with a line end, this adds an empty line, whose count of 0 cannot equal
    // a positive first count.
    if (lines < kLines)
        ++lines; // the last line without its end
    int best = 0, bestAgree = -1, bestFirst = -1;
    for (int k = 0; k < 3; ++k) {
        const auto &c = counts[std::size_t(k)];
        const int first = c[0];
        int agree = 0;
        // Counts the lines that have as many of the candidate as the first line. For "a;b,c"
        // followed by "d;e", the semicolon agrees on two lines and the comma on one, so the
        // semicolon wins.
        for (int l = 0; l < lines; ++l)
            agree += first > 0 && c[std::size_t(l)] == first;
        // On equal agreement the candidate seen more often in the first line wins. If none occurs
        // there, the semicolon remains.
        if (agree > bestAgree || (agree == bestAgree && first > bestFirst)) {
            best = k;
            bestAgree = agree;
            bestFirst = first;
        }
    }
    return kCandidates[best];
}

std::unique_ptr<TableSource> openCsv(Bytes file, std::string &error)
{
    (void)error;
    std::u16string text = decodeText(file);
    char16_t named = 0;
    const std::size_t skip = sepLine(text, named);
    const char16_t sep = named ? named : detectSeparator(text);
    if (text.size() > kKeptText)
        text = {};
    return std::make_unique<CsvSource>(file, sep, skip, std::move(text));
}

} // namespace docbridge
