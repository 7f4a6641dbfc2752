/*
 * Writes risk statistics as one flat JSON object. RiskJson makes the object and hands it to a
 * RiskObject, whose methods each add keys to it; the order of the calls is the order of the keys
 * in the output. A figure that does not exist travels as an empty optional and keeps its key with
 * a null value.
 */
#include "analysis/risk_json.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "analysis/numbers.h"
#include "analysis/week_dates.h"

namespace vt {

namespace {

using Json = nlohmann::ordered_json;

// A figure rounded to its decimals, or null where it does not exist or is not finite.
Json Rounded(std::optional<double> x, int decimals) {
  // JSON has no way to write infinity or NaN, so they become null too.
  if (!x || !std::isfinite(*x)) return nullptr;
  return RoundTo(*x, decimals);
}

// Holds a reference to the object and a pointer to the database and owns neither, so both must
// outlive it.
class RiskObject {
 public:
  RiskObject(Json& json, const MarketDatabase* db) : json_(json), db_(db) {}
  // Money to the cent, percentages and ratios to four decimals.
  void Dollars(const std::string& key, std::optional<double> x) { json_[key] = Rounded(x, 2); }
  void Fine(const std::string& key, std::optional<double> x) { json_[key] = Rounded(x, 4); }
  void Count(const char* key, int n) { json_[key] = n; }
  // A week and, with a database, its date under the same name ending in Date.
  void Week(const std::string& key, std::optional<int> week) {
    json_[key + "Week"] = week ? Json(*week) : Json(nullptr);
    // Without a database the Date key is left out altogether; with one it is present, and null
    // when the week or its date is missing.
    if (db_ == nullptr) return;
    const std::string date = week ? IsoWeekDate(*db_, *week) : "";
    json_[key + "Date"] = date.empty() ? Json(nullptr) : Json(date);
  }
  // Return and drawdown of a balance series, under a prefix ("" or "sp500").
  void Returns(const std::string& prefix, const ReturnSeries& r, bool hasSeries) {
    // Keeps the keys in camel case: "ruined" under "sp500" becomes "sp500Ruined", to which Week
    // adds "Week" and "Date".
    auto name = [&](const char* base) {
      std::string key = prefix.empty() ? base : prefix + base;
      if (!prefix.empty()) key[prefix.size()] = static_cast<char>(std::toupper(key[prefix.size()]));
      return key;
    };
    // Without a series the numbers are only defaults, and their zeros would read as measured
    // results.
    auto some = [&](double x) { return hasSeries ? std::optional<double>(x) : std::nullopt; };
    const Drawdown& d = r.maxDrawdown;
    // Without a fall the start and trough weeks are still their default 0, which is no real week,
    // so they are written as null; the percent and dollars stay 0.
    const bool fell = hasSeries && d.percent > 0;
    Week(name("ruined"), hasSeries ? r.ruinedWeek : std::nullopt);
    Fine(name("totalReturnPercent"), some(r.totalReturnPercent));
    Fine(name("annualReturnPercent"), r.annualReturnPercent);
    Fine(name("maxDrawdownPercent"), some(d.percent));
    Dollars(name("maxDrawdownDollars"), some(d.dollars));
    Week(name("maxDrawdownStart"), fell ? std::optional<int>(d.startWeek) : std::nullopt);
    Week(name("maxDrawdownTrough"), fell ? std::optional<int>(d.troughWeek) : std::nullopt);
    // Can be null even after a fall, when the index never came back to its peak.
    Week(name("maxDrawdownRecovery"), fell ? d.recoveryWeek : std::nullopt);
    const std::string weeks = name("maxDrawdownWeeks");
    json_[weeks] = hasSeries ? Json(d.weeks) : Json(nullptr);
  }

 private:
  Json& json_;
  const MarketDatabase* db_;
};

}  // namespace

nlohmann::ordered_json RiskJson(const RiskStatistics& risk, const MarketDatabase* db) {
  Json json = Json::object();
  RiskObject o(json, db);
  const TradeStatistics& t = risk.trades;
  o.Count("weeks", risk.weeks);
  o.Fine("years", risk.years);
  o.Fine("riskFreeRatePercent", risk.riskFreeRatePercent);
  o.Returns("", risk.account, risk.hasSeries);
  o.Fine("volatilityPercent", risk.volatilityPercent);
  o.Fine("sharpe", risk.sharpe);
  o.Fine("sortino", risk.sortino);
  o.Fine("calmar", risk.calmar);
  o.Fine("exposurePercent", risk.exposurePercent);
  o.Count("closedTrades", t.closedTrades);
  o.Count("winningTrades", t.winningTrades);
  o.Count("losingTrades", t.losingTrades);
  o.Fine("winRatePercent", t.winRatePercent);
  o.Fine("profitFactor", t.profitFactor);
  o.Dollars("expectancy", t.expectancy);
  o.Dollars("averageWin", t.averageWin);
  o.Dollars("averageLoss", t.averageLoss);
  o.Dollars("largestWin", t.largestWin);
  o.Dollars("largestLoss", t.largestLoss);
  o.Count("longestWinningStreak", t.longestWinningStreak);
  o.Count("longestLosingStreak", t.longestLosingStreak);
  o.Fine("averageWeeksHeld", t.averageWeeksHeld);
  // Shares the account's hasSeries, as both series are built from the same weekly records.
  o.Returns("sp500", risk.sp500, risk.hasSeries);
  return json;
}

}  // namespace vt
