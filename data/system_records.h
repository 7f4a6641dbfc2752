// The system catalogue record (sys1db.vtd) and the rule record (sys2db.vtd).
#pragma once

#include <array>
#include <cstdint>

#include "data/bytes.h"

namespace vt {

// Rule classes, in the order they are stored and evaluated.
enum RuleAction : int16_t { kBuy = 1, kSell = 2, kSellShort = 3, kCoverShort = 4 };

struct TradingSystem {
  static constexpr std::size_t kSize = 68;
  FixedText<40> title;
  std::array<int16_t, 5> ruleCount{};  // [1] Buy .. [4] Cover Short; [0] unused
  Reserved<2> reserved;
  FixedText<10> dateCreated;  // "MM-DD-YYYY"
  int16_t highWindowCount = 0;
  int16_t lowWindowCount = 0;
  int16_t averageCount = 0;
  int16_t variabilityCount = 0;

  int TotalRules() const { return ruleCount[1] + ruleCount[2] + ruleCount[3] + ruleCount[4]; }

  static TradingSystem Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  bool operator==(const TradingSystem&) const = default;
};

struct Rule {
  static constexpr std::size_t kSize = 196;
  FixedText<160> text;  // the sentence, with the lag prefix when lag > 0
  int16_t kind = 0;
  int16_t isSuper = 0;  // −1 super, 0 normal
  int16_t length = 0;   // weeks
  int16_t length2 = 0;  // weeks (kind 73)
  float value = 0;
  int16_t sense = 0;  // 1 up / more / above / profit, 2 down / less / below / loss
  int16_t object = 0;
  int16_t variable = 0;
  int16_t averageSlot = 0;
  int16_t variabilitySlot = 0;
  int16_t highSlot = 0;
  int16_t lowSlot = 0;
  int16_t highLow = 0;  // 1 previous high, 2 previous low
  Reserved<4> reserved;
  int16_t lag = 0;          // weeks
  int16_t periodWeeks = 1;  // 13 for the quarterly variables 6, 7, 8

  static Rule Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  bool operator==(const Rule&) const = default;
};

}  // namespace vt
