// How far a long read has come, for the module's progress window: readers
// and sinks report units of work done (a cell, a few hundred bytes
// inflated); every kTickUnits of them the hook the module set is called.
// Without a hook (tests, benchmarks) a report is one add and one compare.
#pragma once

#include <cstdint>

namespace docbridge::work {

inline constexpr std::uint32_t kTickUnits = 1024;

using Hook = void (*)();
inline Hook g_hook = nullptr;
inline std::uint32_t g_units = 0;

inline void done(std::uint32_t units = 1)
{
    g_units += units;
    if (g_units >= kTickUnits) {
        g_units = 0;
        if (g_hook)
            g_hook();
    }
}

} // namespace docbridge::work
