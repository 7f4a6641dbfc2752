// Whole numbers typed on a command line are read in decimal whatever their leading zeros, and
// any other form of number is refused.
#include "text/decimal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vt {
namespace {

// One row of the table: a text as typed, whether a leading minus is accepted, and the text the
// check must leave behind. The result is compared as text, so a row can hold a number wider than
// any built-in integer.
struct DecimalCase {
  const char* typed;
  DecimalSign sign;
  const char* read;  // nullptr: refused
};

TEST(DecimalText, LeadingZerosAreDroppedAndEveryOtherFormIsRefused) {
  // "-3" stands here under both signs, so only the sign argument decides between refusal and "-3".
  // 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds, and must come
  // back digit for digit. "-0" loses its minus along with nothing else: it reads "0".
  const DecimalCase cases[] = {
      {"010", DecimalSign::kNoSign, "10"},
      {"0", DecimalSign::kNoSign, "0"},
      {"000", DecimalSign::kNoSign, "0"},
      {"7", DecimalSign::kNoSign, "7"},
      {"18446744073709551616", DecimalSign::kNoSign, "18446744073709551616"},
      {"0x10", DecimalSign::kNoSign, nullptr},
      {"0b1", DecimalSign::kNoSign, nullptr},
      {"1e3", DecimalSign::kNoSign, nullptr},
      {"1.0", DecimalSign::kNoSign, nullptr},
      {" 5", DecimalSign::kNoSign, nullptr},
      {"5 ", DecimalSign::kNoSign, nullptr},
      {"+5", DecimalSign::kNoSign, nullptr},
      {"", DecimalSign::kNoSign, nullptr},
      {"-3", DecimalSign::kNoSign, nullptr},
      {"-3", DecimalSign::kMinusAllowed, "-3"},
      {"-007", DecimalSign::kMinusAllowed, "-7"},
      {"-0", DecimalSign::kMinusAllowed, "0"},
      {"010", DecimalSign::kMinusAllowed, "10"},
      {"-", DecimalSign::kMinusAllowed, nullptr},
      {"--3", DecimalSign::kMinusAllowed, nullptr},
      {"-0x3", DecimalSign::kMinusAllowed, nullptr},
  };
  for (const DecimalCase& c : cases) {
    // A fresh copy for each case, because the check rewrites its argument in place: "-007" becomes
    // "-7" in text while c.typed keeps the original for the comparisons.
    std::string text = c.typed;
    const std::string why = CheckDecimalWholeNumber(text, c.sign);
    if (c.read == nullptr) {
      EXPECT_NE(why, "") << '"' << c.typed << '"';
      // The reason must quote the input exactly, blanks included; for the empty input that means a
      // bare pair of quotes.
      EXPECT_NE(why.find(std::string("\"") + c.typed + "\""), std::string::npos) << why;
      EXPECT_EQ(text, c.typed) << "a refused text is left as typed";
    } else {
      // An empty reason is how the check reports acceptance.
      EXPECT_EQ(why, "") << '"' << c.typed << '"';
      EXPECT_EQ(text, c.read) << '"' << c.typed << '"';
    }
  }
}

}  // namespace
}  // namespace vt
