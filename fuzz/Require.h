#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// A promise of the code under test that the input broke: printed and
// aborted, so that libFuzzer keeps the input and the replay test fails.
inline void require(bool holds, const char* promise)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}

} // namespace fuzz
