#pragma once

#include <QString>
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

// Why an input was refused, printed when VANTIRO_FUZZ_VERBOSE is set: to see
// whether a seed gets past the first checks of its reader.
inline void note(const QString& refusal)
{
    static const bool verbose = qEnvironmentVariableIsSet("VANTIRO_FUZZ_VERBOSE");
    if (verbose)
        std::fprintf(stderr, "fuzz: refused: %s\n", qPrintable(refusal));
}

} // namespace fuzz
