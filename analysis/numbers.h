// Numbers as the JSON and CSV outputs write them.
#pragma once

#include <string>

#include "data/money.h"

namespace vt {

// The value a stored single stands for: its shortest decimal form as a double (9987.43, not the
// 9987.4296875 the single holds), so that exports show what the results files mean.
double Single(float x);

// A price the program computed (a split-adjusted close) with the digits of a traded price: the
// single it would be traded at, in its shortest decimal form (84.9401, not 84.94010416666667).
inline double AsTradedPrice(double x) {
  return Single(static_cast<float>(x));
}

// x rounded to a number of decimals, halves away from zero (after cleaning to 15 significant
// digits, as the report screens round). The exports write money to the cent
// and percentages and ratios to four decimals: the results files hold singles, good to about
// seven digits, and more digits would only show the noise of their sums.
double RoundTo(double x, int decimals);
inline double Cents(double x) {
  return RoundTo(x, 2);
}
// Money counted in cents is already to the cent; money the results files hold is its single
// rounded to the cent.
inline double Cents(Money x) {
  return x.Dollars();
}
inline double Cents(float stored) {
  return StoredMoney(stored).Dollars();
}
inline double Fine(double x) {
  return RoundTo(x, 4);
}

// A plain number: the shortest fixed-point text that reads back as the same double, no
// thousands separators ("26054.5", "-350", "0.1"). "" for a value that is not finite.
std::string PlainNumber(double x);

}  // namespace vt
