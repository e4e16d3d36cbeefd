// The progress window of the Docbridge module.
//
// The program drives it from its own thread while no event loop runs: the
// window paints itself, but only when something visible changed (the bar's
// percentage or the stage text) and at most every kPaintInterval. A Step is
// a counter increment and one compare; the rest of the work happens only
// when the count reaches the next whole percent.
#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <limits>

namespace docbridge::progress {

struct StepCounter {
    std::int64_t done = 0;
    // The count at which the bar's percentage changes next.
    std::int64_t nextCheck = std::numeric_limits<std::int64_t>::max();
};
extern StepCounter g_counter;

void open(QByteArrayView title, void *owner);
void setStage(QByteArrayView stage);
void setTotal(std::int32_t steps);
void finish();
void stepReached(); // the count reached nextCheck

inline void step()
{
    if (++g_counter.done >= g_counter.nextCheck)
        stepReached();
}

} // namespace docbridge::progress
