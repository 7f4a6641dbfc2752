// A synthetic market for the regression test and the benchmarks: random-walk prices with
// dividends, splits and quarterly earnings, reproducible from a seed, and a ten-rule system that
// mixes moving averages, window highs, percent changes, variability and exits.
#pragma once

#include <algorithm>
#include <cstdint>

#include "data/system_records.h"
#include "data/tests/fixture_database.h"
#include "systems/system_files.h"

namespace vt {

class SyntheticRandom {
 public:
  explicit SyntheticRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ >> 16);
  }
  int Between(int low, int high) {
    return low + static_cast<int>(Next() % static_cast<uint32_t>(high - low + 1));
  }

 private:
  uint64_t state_;
};

inline FixtureDatabase MakeSyntheticMarket(int stocks, int weeks, uint64_t seed = 1,
                                           int groups = 20) {
  FixtureDatabase fx = MakeFixtureDatabase(stocks, weeks, std::min(groups, stocks));
  SyntheticRandom rnd(seed);
  for (int s = 1; s <= stocks; ++s) {
    int close = rnd.Between(100, 1500);  // stored, divisor 10: $10 .. $150
    const int splitWeek = rnd.Between(1, 20) == 1 ? rnd.Between(2, weeks) : weeks + 1;
    int drift = rnd.Between(-3, 3);
    for (int w = 1; w <= weeks; ++w) {
      if (w % 26 == 0) drift = rnd.Between(-3, 3);
      const int change = (close * (rnd.Between(-30, 30) + drift)) / 1000;
      close = std::clamp(close + change, 50, 3000);
      WeeklyRecord& r = fx.Weekly(w, s);
      r.close = static_cast<int16_t>(close);
      r.high = static_cast<int16_t>(std::min(32000, close + close * rnd.Between(0, 30) / 1000));
      r.low = static_cast<int16_t>(std::max(1, close - close * rnd.Between(0, 30) / 1000));
      r.volume = static_cast<int16_t>(rnd.Between(10, 5000));
      r.dividendPaid = static_cast<int16_t>(w % 13 == s % 13 ? rnd.Between(0, 40) : 0);
      r.annualDividend = static_cast<int16_t>(rnd.Between(0, 160));
      r.splitDivisor = static_cast<int16_t>(w >= splitWeek ? 20 : 10);
    }
    for (int q = 0; q < fx.quarterCount; ++q) {
      fx.Quarterly(q, s).earningsPerShare = static_cast<int16_t>(rnd.Between(-20, 200));
      fx.Quarterly(q, s).sharesOutstanding = static_cast<int16_t>(rnd.Between(100, 3000));
    }
  }
  for (int w = 1; w <= weeks; ++w) {
    fx.Calendar(w).sp500 = 200.0f + static_cast<float>(w % 97) + static_cast<float>(w) * 0.3f;
  }
  return fx;
}

inline Rule SyntheticRule(int kind, int length, float value, int sense, bool super,
                          int variable = 4, int highLow = 0) {
  Rule r;
  r.kind = static_cast<int16_t>(kind);
  r.length = static_cast<int16_t>(length);
  r.value = value;
  r.sense = static_cast<int16_t>(sense);
  r.object = 1;
  r.variable = static_cast<int16_t>(variable);
  r.highLow = static_cast<int16_t>(highLow);
  r.isSuper = static_cast<int16_t>(super ? -1 : 0);
  r.periodWeeks = 1;
  return r;
}

// BUY: price crosses up through its 10-week average with a weekly range under 8% of the price
// (both normal), or a new 26-week high (SUPER). SELL: stop loss 8%, target 15%, trailing stop
// $400, held more than 26 weeks (all SUPER). SELL SHORT: crosses down through 2% under its
// 20-week average and at or below 95% of the price 4 weeks back. COVER SHORT: trailing stop 8%.
inline StoredSystem MakeBenchmarkSystem() {
  StoredSystem s;
  s.system.title.Assign("BENCHMARK: AVERAGES, HIGHS, CHANGE, EXITS");
  const Rule rules[] = {
      SyntheticRule(183, 10, 0, 1, false),     SyntheticRule(122, 10, 8, 2, false),
      SyntheticRule(91, 26, 0, 0, true, 2, 1), SyntheticRule(52, 0, -8, 2, true),
      SyntheticRule(52, 0, 15, 1, true),       SyntheticRule(131, 0, -400, 2, true),
      SyntheticRule(44, 0, 26, 0, true),       SyntheticRule(184, 20, -2, 2, false),
      SyntheticRule(172, 4, -5, 2, false),     SyntheticRule(132, 0, 8, 2, true),
  };
  const int counts[5] = {0, 3, 4, 2, 1};
  for (int c = 1; c <= 4; ++c) s.system.ruleCount[c] = static_cast<int16_t>(counts[c]);
  s.rules.assign(std::begin(rules), std::end(rules));
  s.system.averageCount = 2;
  s.system.highWindowCount = 1;
  s.system.variabilityCount = 1;
  return s;
}

}  // namespace vt
