// Numbers as the JSON and CSV outputs write them.
#pragma once

#include <string>

namespace vt {

// The value a stored single stands for: its shortest decimal form as a double (9987.43, not the
// 9987.4296875 the single holds), so that exports show what the results files mean.
double Single(float x);

// A plain number: the shortest fixed-point text that reads back as the same double, no
// thousands separators ("26054.5", "-350", "0.1"). "" for a value that is not finite.
std::string PlainNumber(double x);

}  // namespace vt
