// Checks shared by the command lines of simrun (the batch test and the sweeps): an option given
// with an empty value is refused instead of falling back to its default, counts start at 1, and
// an output file is a file; whole numbers are read in decimal.
#pragma once

#include <CLI/CLI.hpp>
#include <initializer_list>

#include "text/decimal_text.h"

namespace vt {

// Throws CLI::ValidationError naming the first of these options that was given an empty value
// (--from '').
void RefuseEmptyValues(const CLI::App& app, std::initializer_list<const char*> names);

// A whole number in decimal digits, passed on rid of its leading zeros so that CLI11 converts 010
// as ten (it reads a leading 0 as octal and 0x as hex); a transform, given before any range
// check of the option. An empty value passes, for RefuseEmptyValues.
CLI::Validator DecimalNumber(DecimalSign sign);

// A whole number of 1 or more in decimal digits ("--jobs 0: needs a whole number of 1 or
// more"); a transform, like DecimalNumber.
CLI::Validator WholeNumberFromOne();

// Throws CLI::ValidationError when the output file named by the option is a directory.
void RefuseDirectory(const char* option, const std::string& path);

}  // namespace vt
