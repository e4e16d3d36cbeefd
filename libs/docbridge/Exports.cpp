// The exports of the Docbridge module. Each converter of formats/ adds its
// own export here; the progress window lives in Progress.cpp.
#include "varnel_abi.h"

#include "Progress.h"

#include <type_traits>

namespace {

// A text from the boundary; NULL or a negative length is an empty text.
QByteArrayView bytes(const char *data, int32_t length)
{
    if (!data || length <= 0)
        return {};
    return QByteArrayView(data, length);
}

} // namespace

extern "C" {

VARNEL_EXPORT void SetNameProcess(const char *title, int32_t titleLength, void *owner)
{
    docbridge::progress::open(bytes(title, titleLength), owner);
}

VARNEL_EXPORT void NextProc(const char *stage, int32_t stageLength)
{
    docbridge::progress::setStage(bytes(stage, stageLength));
}

VARNEL_EXPORT void SetProcessValue(int32_t steps)
{
    docbridge::progress::setTotal(steps);
}

VARNEL_EXPORT void Step(void)
{
    docbridge::progress::step();
}

VARNEL_EXPORT void Finish(void)
{
    docbridge::progress::finish();
}

} // extern "C"

// The boundary header names each export's type; keep the definitions in step.
static_assert(std::is_same_v<decltype(&SetNameProcess), SetNameProcessFn>);
static_assert(std::is_same_v<decltype(&NextProc), NextProcFn>);
static_assert(std::is_same_v<decltype(&SetProcessValue), SetProcessValueFn>);
static_assert(std::is_same_v<decltype(&Step), StepFn>);
static_assert(std::is_same_v<decltype(&Finish), FinishFn>);
