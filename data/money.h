// Money in whole cents, as the report figures and the exports count it. The results files hold
// money as singles; a stored figure is taken as its single rounded to the cent, a figure worked
// out from others (shares × price + commission, a position's current value) is computed in
// double and rounded once to the cent, and sums and differences of money are then exact.
// Prices and share counts stay in double and are rounded only when shown.
#pragma once

#include <charconv>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace vt {

struct Money {
  std::int64_t cents = 0;

  double Dollars() const { return static_cast<double>(cents) / 100.0; }
  bool IsProfit() const { return cents > 0; }

  Money& operator+=(Money other) {
    cents += other.cents;
    return *this;
  }
  Money& operator-=(Money other) {
    cents -= other.cents;
    return *this;
  }
  friend Money operator+(Money a, Money b) { return Money{a.cents + b.cents}; }
  friend Money operator-(Money a, Money b) { return Money{a.cents - b.cents}; }
  friend Money operator-(Money a) { return Money{-a.cents}; }
  friend Money Abs(Money a) { return Money{a.cents < 0 ? -a.cents : a.cents}; }
  friend auto operator<=>(const Money&, const Money&) = default;
};

// Money the results files hold: the single's own value rounded to the cent, halves away from
// zero. (A single times 100 is exact in double, so a half cent is seen as one.)
inline Money StoredMoney(float stored) {
  const double scaled = static_cast<double>(stored) * 100.0;
  if (!std::isfinite(scaled)) return Money{};
  return Money{std::llround(scaled)};
}

// Money worked out in double, rounded once to the cent, halves away from zero. The amount in cents
// is first cleaned to 15 significant digits, so that a product meant to end in half a cent
// (3 × 0.835 = 2.505, held a hair below) rounds as it is written.
inline Money DollarsToMoney(double dollars) {
  const double scaled = dollars * 100.0;
  if (!std::isfinite(scaled)) return Money{};
  char text[32];
  std::snprintf(text, sizeof text, "%.14e", scaled);
  return Money{std::llround(std::strtod(text, nullptr))};
}

// A price the results files hold, as the decimal it was traded at: the single's shortest decimal
// form (92.225, not the 92.2249985 the single holds), so that it rounds as written when shown.
inline double StoredPrice(float stored) {
  if (!std::isfinite(stored)) return stored;
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, stored).ptr;
  double value = 0;
  std::from_chars(text, end, value);
  return value;
}

}  // namespace vt
