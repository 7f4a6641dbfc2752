// vttest.json: the test settings beside the account. Every field is optional; a missing file, an
// empty one or "{}" gives the defaults, with which a test runs exactly as on the account alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/market_codes.h"
#include "data/status.h"

namespace vt {

inline constexpr const char* kTestSettingsFile = "vttest.json";

// The costs of trading beyond the account's flat commission. Money in dollars, percents as
// percents (0.1 is a tenth of a percent).
struct CostSettings {
  // Commission of a trade: fixed + perShare × shares + percent of the trade's value, then raised
  // to the minimum and lowered to the maximum. No fixed part given: the account's commission.
  std::optional<float> commissionFixed;
  float commissionPerShare = 0;
  float commissionPercent = 0;
  float commissionMinimum = 0;
  std::optional<float> commissionMaximum;  // none: no maximum
  // Slippage against the trader on every fill: a percent of the price, or a fraction of the
  // week's high–low range (at most one of the two).
  float slippagePercent = 0;
  float slippageRange = 0;
  // Annual fee on the value of the short positions, charged weekly.
  float borrowFeePercent = 0;

  // True when any cost differs from the account alone.
  bool Extended() const;
  bool operator==(const CostSettings&) const = default;
};

// How many shares an opening order is for. At most one way of sizing is given; without one
// every order is for the account's target investment.
struct SizingSettings {
  std::optional<float> targetAmount;  // dollars an order, instead of the account's target
  float percentOfBalance = 0;         // percent of the current total balance
  int32_t shares = 0;                 // a fixed number of shares
  // Equal risk: riskAmount / (riskMultiple × the stock's average weekly high–low range over
  // rangeWeeks weeks) shares.
  float riskAmount = 0;
  float riskMultiple = 1;
  int32_t rangeWeeks = 10;
  // Orders are whole lots of lotSize shares; 0: lots of 100, and 50 for a small order.
  int32_t lotSize = 0;
  float minimumPosition = 0;  // dollars: a smaller order is not made

  bool Extended() const { return !(*this == SizingSettings{}); }
  bool operator==(const SizingSettings&) const = default;
};

// At most so many open positions (0: no limit), and at most a percent of the balance in one.
struct PositionLimits {
  int32_t maxPositions = 0;  // long and short together
  int32_t maxLong = 0;
  int32_t maxShort = 0;
  float maxPercentInPosition = 0;  // 0: no limit

  // True when a limit on the number of positions is set.
  bool LimitsCount() const { return maxPositions > 0 || maxLong > 0 || maxShort > 0; }
  bool Extended() const { return !(*this == PositionLimits{}); }
  bool operator==(const PositionLimits&) const = default;
};

// Which of a week's entry signals are taken first when not all can be.
enum class RankBy : uint8_t {
  kListOrder,  // the order of the stock list
  kVariable,   // a variable of a data object, or its percent change over changeWeeks weeks
  kRandom,     // a random order drawn from the seed
};
struct CandidateChoice {
  RankBy rankBy = RankBy::kListOrder;
  DataObject object = DataObject::kStock;
  DataVariable variable = DataVariable::kNone;
  int32_t changeWeeks = 0;  // 0: the variable's value at the week
  bool lowestFirst = false;
  uint32_t seed = 0;

  bool Extended() const { return !(*this == CandidateChoice{}); }
  bool operator==(const CandidateChoice&) const = default;
};

struct TestSettings {
  CostSettings costs;
  SizingSettings sizing;
  PositionLimits limits;
  CandidateChoice choice;

  bool Extended() const {
    return costs.Extended() || sizing.Extended() || limits.Extended() || choice.Extended();
  }
  // True when a week's entry signals are gathered and taken in ranked order: a limit on the
  // number of positions, or a ranking other than the list order.
  bool ChoosesCandidates() const {
    return limits.LimitsCount() || choice.rankBy != RankBy::kListOrder;
  }
  bool operator==(const TestSettings&) const = default;
};

// Parses the text of a settings file; `name` heads every error message, which names the field
// ("vttest.json: costs.commissionPerShare: a fee cannot be negative"). On an error `settings`
// is left as it was.
Status ParseTestSettings(const std::string& text, const std::string& name, TestSettings& settings);
// Reads a settings file; a missing file is an error.
Status ReadTestSettings(const std::string& path, TestSettings& settings);
// Reads the folder's vttest.json when there is one; without it the settings stay the defaults.
// Every program that runs a test in a folder reads it so, so that they all test alike.
Status ReadFolderTestSettings(const std::string& directory, TestSettings& settings);

// The settings as JSON text (the fields that differ from the defaults), for summaries.
std::string TestSettingsJson(const TestSettings& settings);

// The groups of settings in force, for a line on a screen: "costs, sizing, limits, ranking"
// ("" on the account alone).
std::string TestSettingsInForce(const TestSettings& settings);

// The name of a ranking variable in the settings file ("volume"), "" for none.
const char* RankVariableName(DataVariable variable);
const char* RankObjectName(DataObject object);

}  // namespace vt
