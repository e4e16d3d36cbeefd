// A libFuzzer target: built once per reader, VARNEL_FUZZ_TARGET naming it
// ("xls", "word", ... "open"; see Harness.h).
#include "Harness.h"

#include <cstdio>
#include <cstdlib>

namespace {

fuzzharness::Target chosen()
{
    static const auto target = fuzzharness::targetNamed(VARNEL_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "unknown fuzz target %s\n", VARNEL_FUZZ_TARGET);
        std::abort();
    }
    return *target;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzharness::run(chosen(), data, size);
    return 0;
}
