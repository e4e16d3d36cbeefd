#include "ContactColumns.h"

#include "Codepage.h"
#include "Import.h"
#include "RowSet.h"
#include "Work.h"

#include <algorithm>

namespace docbridge {

namespace {

// A title's key: lower case (Latin and Cyrillic), single spaces, no spaces
// at its ends.
std::string key(std::string_view cp1251)
{
    std::string out;
    for (char ch : cp1251) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == 0xA0 || c == '\t') {
            if (!out.empty() && out.back() != ' ')
                out.push_back(' ');
            continue;
        }
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c + 32);
        else if (c >= 0xC0 && c <= 0xDF)
            c = static_cast<unsigned char>(c + 32);
        else if (c == 0xA8)
            c = 0xB8;
        out.push_back(char(c));
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::string ru(std::u16string_view text) { return encodeCp1251(text); }

bool oneOf(const std::string &k, std::initializer_list<std::string> keys)
{
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool endsWith(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

enum class Role { None, Meta, FullName, Given, Additional, Family, Notes, Phone, Address };

struct Title {
    Role role = Role::None;
    std::string group; // an address's: "address 1", "home", "business" ...
    int rank = 0;      // an address part's place: street first, country last; -1 formatted
};

// Where in an address a part goes, from the part's own name.
int addressRank(const std::string &part)
{
    if (part == "formatted")
        return -1;
    static const std::pair<const char *, int> ranks[] = {
        {"street 2", 1}, {"street 3", 2}, {"address 2", 1}, {"street", 0}, {"address", 0},
        {"extended address", 3}, {"po box", 4}, {"city", 5}, {"region", 6}, {"state", 6},
        {"postal code", 7}, {"zipcode", 7}, {"zip code", 7}, {"country/region", 8}, {"country", 8},
    };
    for (const auto &[name, rank] : ranks)
        if (part == name)
            return rank;
    return -2;
}

Title classify(const std::string &k)
{
    Title t;
    if (oneOf(k, {"name", "display name", "full name", ru(u"полное имя"), ru(u"отображаемое имя")})) {
        t.role = Role::FullName;
    } else if (oneOf(k, {"given name", "first name", ru(u"имя")})) {
        t.role = Role::Given;
    } else if (oneOf(k, {"additional name", "middle name", ru(u"отчество"), ru(u"второе имя")})) {
        t.role = Role::Additional;
    } else if (oneOf(k, {"family name", "last name", ru(u"фамилия")})) {
        t.role = Role::Family;
    } else if (oneOf(k, {"notes", "note", ru(u"заметки"), ru(u"примечания"), ru(u"примечание")})) {
        t.role = Role::Notes;
    } else if (oneOf(k, {"address", "postal address", "full address", ru(u"адрес"), ru(u"почтовый адрес")})) {
        // A whole address in one column.
        t.role = Role::Address;
        t.group = "address";
        t.rank = -1;
    } else if (endsWith(k, " - type") || endsWith(k, " - label")) {
        t.role = Role::Meta; // what kind of number or address the next column holds
    } else if (startsWith(k, "phone ") || startsWith(k, "e-mail") || startsWith(k, "email")) {
        // "Phone 1 - Value": the number; "Phone 1 - Type", "- Label": not.
        if (startsWith(k, "phone ") && endsWith(k, " - value"))
            t.role = Role::Phone;
    } else if (startsWith(k, "address ") && contains(k, " - ")) {
        // "Address 1 - Formatted", "Address 1 - City" ...
        const std::size_t dash = k.find(" - ");
        const int rank = addressRank(k.substr(dash + 3));
        if (rank >= -1) {
            t.role = Role::Address;
            t.group = k.substr(0, dash);
            t.rank = rank;
        }
    } else if (!contains(k, "phonetic")
               && (contains(k, "phone") || contains(k, "fax") || contains(k, "pager") || contains(k, "mobile")
                   || k == "callback" || k == "isdn" || k == "telex" || contains(k, ru(u"телефон"))
                   || contains(k, ru(u"факс")) || contains(k, ru(u"пейджер")))) {
        t.role = Role::Phone;
    } else if (const std::size_t open = k.find(" ("); open != std::string::npos && endsWith(k, ")")) {
        // A localised desktop program's "Улица (дом. адрес)", "Город (раб. адрес)".
        static const std::pair<std::string, int> parts[] = {
            {ru(u"улица"), 0},   {ru(u"улица 2"), 1}, {ru(u"улица 3"), 2},         {ru(u"город"), 5},
            {ru(u"область"), 6}, {ru(u"индекс"), 7},  {ru(u"почтовый индекс"), 7}, {ru(u"страна или регион"), 8},
            {ru(u"страна"), 8},
        };
        const std::string part = k.substr(0, open), where = k.substr(open + 2);
        for (const auto &[name, rank] : parts) {
            if (part != name)
                continue;
            t.role = Role::Address;
            t.group = contains(where, ru(u"дом")) ? "home" : contains(where, ru(u"раб")) ? "business" : "other";
            t.rank = rank;
        }
    } else {
        // "Home Street", "Business City", "Work ZipCode", "Other Country/Region".
        for (const char *group : {"home ", "business ", "work ", "other "}) {
            if (!startsWith(k, group))
                continue;
            const int rank = addressRank(k.substr(std::string_view(group).size()));
            if (rank >= 0) {
                t.role = Role::Address;
                t.group = std::string(group, std::string_view(group).size() - 1);
                t.rank = rank;
            }
        }
    }
    return t;
}

bool blank(std::u16string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char16_t c) { return c == u' ' || c == u'\t' || c == 0xA0; });
}

std::u16string trimmed(std::u16string_view s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == u' ' || s[a] == 0xA0))
        ++a;
    while (b > a && (s[b - 1] == u' ' || s[b - 1] == 0xA0))
        --b;
    return std::u16string(s.substr(a, b - a));
}

// The numbers of one cell: the web service keeps several " ::: " apart.
void appendNumbers(std::u16string_view cell, std::u16string &out)
{
    std::size_t at = 0;
    while (at <= cell.size()) {
        std::size_t next = cell.find(u":::", at);
        if (next == std::u16string_view::npos)
            next = cell.size();
        const std::u16string number = trimmed(cell.substr(at, next - at));
        if (!number.empty()) {
            if (!out.empty())
                out += u", ";
            out += number;
        }
        at = next + 3;
    }
}

// A formatted address's lines joined by ", ".
void appendLines(std::u16string_view cell, std::u16string &out)
{
    std::size_t at = 0;
    while (at <= cell.size()) {
        std::size_t next = cell.find_first_of(u"\r\n", at);
        if (next == std::u16string_view::npos)
            next = cell.size();
        std::u16string line = trimmed(cell.substr(at, next - at));
        while (!line.empty() && line.back() == u',')
            line.pop_back();
        if (!line.empty()) {
            if (!out.empty())
                out += u", ";
            out += line;
        }
        at = next + 1;
    }
}

// Collects the cells of the columns a plan reads, row by row: the first
// maxRows rows that hold any, the others counted.
class Gatherer final : public CellSink
{
public:
    Gatherer(const ContactPlan &plan, std::uint32_t titleRow, std::size_t maxRows)
        : m_plan(plan), m_titleRow(titleRow), m_max(maxRows) {}

    void cell(std::uint32_t row, std::uint32_t col, std::u16string_view text) override { block(row, col, 1, 1, text); }

    void block(std::uint32_t row, std::uint32_t col, std::uint32_t rowCount, std::uint32_t colCount,
               std::u16string_view text) override
    {
        work::done();
        if (blank(text))
            return;
        const std::uint64_t colEnd = std::uint64_t(col) + colCount;
        const std::uint64_t end = std::uint64_t(row) + rowCount;
        const std::uint64_t first = std::max<std::uint64_t>(row, std::uint64_t(m_titleRow) + 1);
        if (first >= end)
            return;
        for (auto it = m_plan.leftOut.lower_bound(col); it != m_plan.leftOut.end() && it->first < colEnd; ++it)
            leftOutWithData.insert(it->first);
        std::vector<std::uint32_t> cols;
        for (auto it = m_plan.used.lower_bound(col); it != m_plan.used.end() && *it < colEnd; ++it)
            cols.push_back(*it);
        if (cols.empty())
            return;
        for (std::uint64_t r64 = first; r64 < end; ++r64) {
            const auto r = std::uint32_t(r64);
            if (dropped.contains(r))
                continue;
            auto it = rows.find(r);
            if (it == rows.end()) {
                if (rows.size() >= m_max) {
                    if (m_max == 0 || r > rows.rbegin()->first) {
                        dropped.add(r, end - r64); // the rest of the block too
                        return;
                    }
                    dropped.add(rows.rbegin()->first);
                    rows.erase(std::prev(rows.end()));
                }
                it = rows.try_emplace(r).first;
            }
            for (std::uint32_t c : cols)
                it->second[c] = std::u16string(text);
        }
    }
    // Enough of each part for the field it joins to be cut where it must.
    std::size_t textLimit() const override { return 2 * kFieldLength + 1; }

    std::map<std::uint32_t, std::map<std::uint32_t, std::u16string>> rows;
    std::set<std::uint32_t> leftOutWithData;
    RowSet dropped;

private:
    const ContactPlan &m_plan;
    std::uint32_t m_titleRow;
    std::size_t m_max;
};

} // namespace

bool contactPlan(const std::map<std::uint32_t, std::string> &titles, ContactPlan &plan)
{
    plan = ContactPlan{};
    std::map<Role, std::uint32_t> single;
    std::vector<std::uint32_t> phones;
    struct Part {
        int rank;
        std::uint32_t col;
    };
    std::map<std::string, std::vector<Part>> addresses;
    std::map<std::string, std::uint32_t> groupStart;
    for (const auto &[col, text] : titles) {
        const std::string k = key(text);
        if (k.empty())
            continue;
        const Title t = classify(k);
        bool used = true;
        switch (t.role) {
        case Role::None:
            used = false;
            break;
        case Role::Meta:
            continue;
        case Role::Phone:
            phones.push_back(col);
            break;
        case Role::Address:
            addresses[t.group].push_back({t.rank, col});
            groupStart.try_emplace(t.group, col);
            break;
        default:
            used = single.try_emplace(t.role, col).second;
        }
        if (used)
            plan.used.insert(col);
        else
            plan.leftOut.emplace(col, text);
    }
    // A contact list names a person and says something more of them.
    const bool named = single.count(Role::FullName) || single.count(Role::Given) || single.count(Role::Family);
    const int more = int(!phones.empty()) + int(!addresses.empty()) + int(single.count(Role::Notes))
                   + int(single.count(Role::Given) && single.count(Role::Family));
    if (!named || more == 0)
        return false;

    const auto column = [&](Role r, std::vector<std::uint32_t> &out) {
        if (const auto it = single.find(r); it != single.end())
            out.push_back(it->second);
    };
    auto &name = plan.fields[0];
    if (single.count(Role::Family)) {
        ContactPlan::Source parts{{}, u" ", true};
        column(Role::Family, parts.columns);
        column(Role::Given, parts.columns);
        column(Role::Additional, parts.columns);
        name.push_back(parts);
    }
    if (single.count(Role::FullName))
        name.push_back({{single[Role::FullName]}, u" ", false});
    {
        ContactPlan::Source parts{{}, u" ", false};
        column(Role::Given, parts.columns);
        column(Role::Additional, parts.columns);
        if (!parts.columns.empty())
            name.push_back(parts);
    }
    // Addresses: the home one first, then the others in the file's order.
    std::vector<std::string> groups;
    for (const auto &[group, parts] : addresses)
        groups.push_back(group);
    std::sort(groups.begin(), groups.end(), [&](const std::string &a, const std::string &b) {
        if ((a == "home") != (b == "home"))
            return a == "home";
        return groupStart[a] < groupStart[b];
    });
    for (const std::string &group : groups) {
        std::vector<Part> parts = addresses[group];
        std::stable_sort(parts.begin(), parts.end(), [](const Part &a, const Part &b) { return a.rank < b.rank; });
        if (parts.front().rank == -1) {
            plan.fields[1].push_back({{parts.front().col}, u", ", false, true});
            parts.erase(parts.begin());
        }
        ContactPlan::Source joined{{}, u", ", false};
        for (const Part &p : parts)
            joined.columns.push_back(p.col);
        if (!joined.columns.empty())
            plan.fields[1].push_back(joined);
    }
    if (!phones.empty())
        plan.fields[2].push_back({phones, u", ", false});
    if (single.count(Role::Notes))
        plan.fields[3].push_back({{single[Role::Notes]}, u" ", false});
    return true;
}

bool ContactSheet::gather(std::string &error)
{
    if (m_gathered)
        return true;
    Gatherer gatherer(m_plan, m_titleRow, m_maxRows);
    if (!m_source.read(m_number, gatherer, error))
        return false;
    for (const auto &[row, cells] : gatherer.rows) {
        std::array<std::u16string, 4> fields;
        for (std::size_t f = 0; f < 4; ++f) {
            for (const ContactPlan::Source &source : m_plan.fields[f]) {
                std::u16string text;
                if (source.needsFirst && !cells.count(source.columns.front()))
                    continue;
                for (std::uint32_t col : source.columns) {
                    const auto it = cells.find(col);
                    if (it == cells.end())
                        continue;
                    if (f == 2) {
                        appendNumbers(it->second, text);
                    } else if (source.lines) {
                        appendLines(it->second, text);
                    } else {
                        const std::u16string part = trimmed(it->second);
                        if (!text.empty() && !part.empty())
                            text += source.separator;
                        text += part;
                    }
                }
                if (!text.empty()) {
                    fields[f] = std::move(text);
                    break;
                }
            }
        }
        m_rows.emplace(row, std::move(fields));
    }
    m_leftOutWithData = std::move(gatherer.leftOutWithData);
    m_rowsLeftOut = std::int64_t(std::min<std::uint64_t>(gatherer.dropped.count(), INT32_MAX));
    m_gathered = true;
    return true;
}

std::vector<std::string> ContactSheet::titlesLeftOut() const
{
    std::vector<std::string> titles;
    for (std::uint32_t col : m_leftOutWithData)
        if (const auto it = m_plan.leftOut.find(col); it != m_plan.leftOut.end())
            titles.push_back(it->second);
    return titles;
}

bool ContactSheet::read(int number, CellSink &sink, std::string &error)
{
    if (number != 1) {
        error = "no such table";
        return false;
    }
    if (!gather(error))
        return false;
    static const char16_t *const titles[] = {u"Ф.И.О.", u"Адрес", u"Телефон", u"Примечание"};
    for (std::uint32_t f = 0; f < 4; ++f)
        sink.cell(m_titleRow, f, titles[f]);
    for (const auto &[row, fields] : m_rows)
        for (std::uint32_t f = 0; f < 4; ++f)
            if (!fields[f].empty())
                sink.cell(row, f, fields[f]);
    return true;
}

} // namespace docbridge
