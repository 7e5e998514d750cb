#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The fuzz targets: each takes one input of arbitrary bytes and feeds it to
// a reader of untrusted files or text. They are shared by the libFuzzer
// programs (one per target, built with clang) and by the test that replays
// the seed corpus with the normal compiler, so a fault found by fuzzing stays
// caught in every build.
//
// A target returns 0. An input the code under test refuses with its own
// error is a pass; a broken promise of the code (a round trip that does not
// give back what went in) aborts, so the fuzzer records it as a finding.
namespace fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

int iniFile(const std::uint8_t* data, std::size_t size);
int rememberedPassword(const std::uint8_t* data, std::size_t size);
int xlsFile(const std::uint8_t* data, std::size_t size);
int xlsxFile(const std::uint8_t* data, std::size_t size);
int csvFile(const std::uint8_t* data, std::size_t size);
int reportDefinition(const std::uint8_t* data, std::size_t size);
int reportExpression(const std::uint8_t* data, std::size_t size);
int reportLayout(const std::uint8_t* data, std::size_t size);

struct Target
{
    const char* name; // also the name of its folder under fuzz/corpus
    Entry entry;
};

const std::vector<Target>& targets();

} // namespace fuzz
