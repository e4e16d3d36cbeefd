/*
 * Zips finished package parts and shares a table's width among its columns by text length.
 */
#include "PackageParts.h"

#include "ExportTable.h"
#include "Zip.h"

#include <algorithm>

namespace docbridge {

bool zipParts(std::vector<PackagePart> parts, std::string &out, std::string &error)
{
    ZipWriter zip;
    for (PackagePart &part : parts)
        if (!zip.add(std::move(part.name), std::move(part.data), part.compress, error))
            return false;
    return zip.finish(out, error);
}

// With longest texts of 10 and 30 and a total of 8000, the widths are 2000 and 6000. A column
// counts as at least 4 long, and titles are not cut at 60. Raising narrow columns to `least` can
// push the sum above `total`.
std::vector<unsigned> columnWidths(const ExportTable &table, unsigned total, unsigned least)
{
    const std::size_t cols = table.columns();
    std::vector<std::size_t> longest(cols, 4);
    for (std::size_t c = 0; c < cols; ++c)
        longest[c] = std::max(longest[c], table.titles[c].size());
    for (std::size_t r = 0; r < table.rows(); ++r)
        for (std::size_t c = 0; c < cols; ++c)
            longest[c] = std::max(longest[c], std::min<std::size_t>(table.cell(r, c).size(), 60));
    std::size_t sum = 0;
    for (auto l : longest)
        sum += l;
    std::vector<unsigned> widths(cols);
    for (std::size_t c = 0; c < cols; ++c)
        widths[c] = std::max<unsigned>(least, unsigned(std::size_t(total) * longest[c] / std::max<std::size_t>(sum, 1)));
    return widths;
}

} // namespace docbridge
