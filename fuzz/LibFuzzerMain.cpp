// The libFuzzer entry of one fuzz program; the build names the target it
// runs (FUZZ_ENTRY, one of the functions of FuzzTargets.h).
#include "fuzz/FuzzTargets.h"

#ifndef FUZZ_ENTRY
#error "FUZZ_ENTRY names the target this program runs"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::FUZZ_ENTRY(data, size);
}
