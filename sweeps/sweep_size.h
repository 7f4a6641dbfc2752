// How large a sweep is before it runs: the number of tests it asks for and roughly how many
// bytes of lines they write, so that a grid whose lists multiply into millions of tests is
// refused at once instead of filling the disk.
#pragma once

#include <cstdint>

#include "data/status.h"
#include "sweeps/sweep_file.h"
#include "sweeps/sweep_setup.h"

namespace vt {

// The most tests one run of a sweep makes unless --max-tests allows more.
inline constexpr uint64_t kDefaultMostTests = 1000000;

// Roughly the bytes of one result line: the line of a test with every figure at zero, with
// room for the digits of real figures.
uint64_t EstimatedLineBytes(const SweepWorkspace& w, const SweepFile& file);

// Refuses tests above mostTests, saying how many tests and about how many bytes the file asks
// for and how to allow them.
Status CheckSweepSize(const SweepWorkspace& w, const SweepFile& file, uint64_t tests,
                      uint64_t mostTests);

// "1,234,567"
std::string GroupedCount(uint64_t n);
// "2.1 GB", "512 kB", "800 bytes"
std::string RoughBytes(double bytes);

}  // namespace vt
