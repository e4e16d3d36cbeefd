// What every writer takes: the chosen columns of the table's data rows,
// texts in Windows-1251, and a title for each column.
#pragma once

#include <string>
#include <vector>

namespace docbridge {

struct ExportTable {
    std::vector<std::string> titles;            // one per chosen column
    std::vector<std::vector<std::string>> rows; // each as wide as titles
};

} // namespace docbridge
