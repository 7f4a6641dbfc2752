// Checks shared by the command lines of simrun (the batch test and the sweeps): an option given
// with an empty value is refused instead of falling back to its default, counts start at 1, and
// an output file is a file.
#pragma once

#include <CLI/CLI.hpp>
#include <initializer_list>

namespace vt {

// Throws CLI::ValidationError naming the first of these options that was given an empty value
// (--from '').
void RefuseEmptyValues(const CLI::App& app, std::initializer_list<const char*> names);

// A whole number of 1 or more ("--jobs 0: needs a whole number of 1 or more").
CLI::Validator WholeNumberFromOne();

// Throws CLI::ValidationError when the output file named by the option is a directory.
void RefuseDirectory(const char* option, const std::string& path);

}  // namespace vt
