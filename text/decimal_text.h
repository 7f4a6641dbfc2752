// Whole numbers as typed on a command line: decimal digits only, so that 010 is ten (not eight,
// as a C conversion with base 0 reads it) and 0x10, 1e3, " 5" or "+5" are refused rather than
// taken as some other number.
#pragma once

#include <string>

namespace vt {

enum class DecimalSign { kNoSign, kMinusAllowed };

// Why text is not a whole number in decimal digits (with one leading '-' only when sign allows
// it), or empty when it is; text is then rid of its leading zeros ("010" becomes "10", "-007"
// becomes "-7", "000" and "-0" become "0"), so that any later conversion reads it as decimal.
// The range is not checked here: that is the option's own check.
std::string CheckDecimalWholeNumber(std::string& text, DecimalSign sign);

}  // namespace vt
