// vttest.json: the test settings beside the account. Every field is optional; a missing file, an
// empty one or "{}" gives the defaults, with which a test runs exactly as on the account alone.
#pragma once

#include <optional>
#include <string>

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

struct TestSettings {
  CostSettings costs;

  bool Extended() const { return costs.Extended(); }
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

}  // namespace vt
