/*
 * Checks and rewrites the number purely as text, so no count of digits can overflow; a refused
 * text is left unchanged.
 */
#include "text/decimal_text.h"

#include <algorithm>

namespace vt {

std::string CheckDecimalWholeNumber(std::string& text, DecimalSign sign) {
  const bool negative = sign == DecimalSign::kMinusAllowed && !text.empty() && text[0] == '-';
  const std::string digits = negative ? text.substr(1) : text;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
    return sign == DecimalSign::kMinusAllowed
               ? "needs a whole number in decimal digits (a leading - for below zero), not \"" +
                     text + "\""
               : "needs a whole number of 0 or more in decimal digits, not \"" + text + "\"";
  }
  // For all zeros the search gives npos, and min brings it back to the last digit: "000" keeps
  // "0", while "0070" starts at 2 and gives "70".
  const std::string significant =
      digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1));
  text = negative && significant != "0" ? "-" + significant : significant;
  return "";
}

}  // namespace vt
