#include "data/results_agreement.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "data/results_files.h"
#include "data/system_records.h"

namespace vt {

namespace {

std::string Number(long long n) {
  return std::to_string(n);
}

std::string Money(float value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

bool Opens(int action) {
  return action == kBuy || action == kSellShort;
}

// The summary is one record; the series of a stock-list test has its list.
Status CheckSummaryAndList(const ResultsToCheck& r) {
  if (r.summary.universeMode == 1 && r.stockList.empty()) {
    return Status::Error(std::string(kStockListFile) +
                         ": the file is empty, but the summary (reptin.vtd) is of a test of a "
                         "stock list; the list is missing or cut");
  }
  if (r.summary.universeMode != 1) return Status::Ok();
  std::unordered_map<int, std::size_t> seen;
  for (std::size_t k = 0; k < r.stockList.size(); ++k) {
    const auto [at, fresh] = seen.emplace(r.stockList[k].stockNumber, k + 1);
    if (!fresh) {
      return Status::Error(std::string(kStockListFile) + ": record " + Number(k + 1) +
                           " lists stock " + Number(r.stockList[k].stockNumber) +
                           " again (record " + Number(at->second) +
                           "); a test lists each stock once, so the file is appended to or mixed");
    }
  }
  return Status::Ok();
}

// The trades in file order: weeks never go back and lie within the test (the trades of an
// interrupted week count, so one week after the last completed), each stock trades at most once
// a week, every closing trade closes what the stock's previous trade opened, and the closing
// trades' profits add up to the summary's closed profit as the engine added them.
Status CheckTransactions(const ResultsToCheck& r) {
  const TestSummaryRecord& s = r.summary;
  const char* file = kTransactionFile;
  auto fault = [&](std::size_t n, const std::string& what) {
    return Status::Error(std::string(file) + ": record " + Number(n + 1) + " " + what);
  };
  struct Holding {
    int openedBy = 0;  // the action of the open position, 0 when flat
    int lastWeek = -1;
  };
  std::unordered_map<int, Holding> stocks;
  float closedProfit = 0;
  double closedMagnitude = 0;
  for (std::size_t n = 0; n < r.transactions.size(); ++n) {
    const TransactionRecord& t = r.transactions[n];
    if (t.week < s.firstWeek || t.week > s.lastWeek + 1) {
      return fault(n, "is a trade of week " + Number(t.week) + ", outside the test's weeks " +
                          Number(s.firstWeek) + " to " + Number(s.lastWeek) +
                          " (reptin.vtd); the file belongs to another test");
    }
    if (n > 0 && t.week < r.transactions[n - 1].week) {
      return fault(n, "is a trade of week " + Number(t.week) + ", after a trade of week " +
                          Number(r.transactions[n - 1].week) +
                          "; the trades are out of order (the file is appended to or mixed)");
    }
    Holding& h = stocks[t.stockPosition];
    if (h.lastWeek == t.week) {
      return fault(n, "is a second trade of stock position " + Number(t.stockPosition) +
                          " in week " + Number(t.week) + "; a stock trades once a week");
    }
    h.lastWeek = t.week;
    if (Opens(t.action)) {
      if (h.openedBy != 0) {
        return fault(n, "opens a position of stock position " + Number(t.stockPosition) +
                            " that is already open; the file is appended to or mixed");
      }
      h.openedBy = t.action;
      continue;
    }
    const int opener = t.action == kSell ? kBuy : kSellShort;
    if (h.openedBy != opener) {
      return fault(n, "closes a position of stock position " + Number(t.stockPosition) +
                          " that is not open; the file is cut or mixed");
    }
    h.openedBy = 0;
    closedProfit = closedProfit + t.netProfit;
    closedMagnitude += std::fabs(static_cast<double>(t.netProfit));
  }
  // Summed in the engine's order and precision the two are equal; the margin only absorbs a
  // writer that summed more precisely.
  const double difference =
      std::fabs(static_cast<double>(closedProfit) - static_cast<double>(s.closedProfit));
  if (std::isfinite(s.closedProfit) && std::isfinite(closedProfit) &&
      difference > 0.01 + 1e-6 * closedMagnitude) {
    const std::string trades = r.transactions.empty()
                                   ? std::string(": the file holds no trades")
                                   : ": its " + Number(r.transactions.size()) +
                                         " trades close positions for a profit of " +
                                         Money(closedProfit);
    return Status::Error(std::string(file) + trades +
                         ", but the summary (reptin.vtd) gives a closed profit of " +
                         Money(s.closedProfit) + "; the two files are of different tests");
  }
  return Status::Ok();
}

// The weekly series runs from the week before the first trading week to the last week tested,
// one record a week.
Status CheckWeeklySeriesAgrees(const ResultsToCheck& r) {
  const TestSummaryRecord& s = r.summary;
  const std::string file = kWeeklySeriesFile;
  if (!r.weeklySeriesStored) return Status::Ok();
  const long long expected = static_cast<long long>(s.lastWeek) - s.firstWeek + 2;
  if (r.weeks.empty()) {
    return Status::Error(file + ": the file is empty, but the test of weeks " +
                         Number(s.firstWeek) + " to " + Number(s.lastWeek) + " (reptin.vtd) has " +
                         Number(expected) + " weekly records");
  }
  for (std::size_t i = 0; i < r.weeks.size(); ++i) {
    const long long week = static_cast<long long>(s.firstWeek) - 1 + static_cast<long long>(i);
    if (r.weeks[i].week != week) {
      return Status::Error(file + ": record " + Number(i + 1) + " is of week " +
                           Number(r.weeks[i].week) + " where week " + Number(week) +
                           " belongs; the series does not belong to the test of weeks " +
                           Number(s.firstWeek) + " to " + Number(s.lastWeek) + " (reptin.vtd)");
    }
  }
  if (static_cast<long long>(r.weeks.size()) != expected) {
    return Status::Error(file + ": holds " + Number(r.weeks.size()) +
                         " weekly records, but the test of weeks " + Number(s.firstWeek) + " to " +
                         Number(s.lastWeek) + " (reptin.vtd) has " + Number(expected) +
                         "; the series is cut or of another test");
  }
  return Status::Ok();
}

}  // namespace

Status CheckResultsAgree(const ResultsToCheck& results) {
  Status s = CheckSummaryAndList(results);
  if (s) s = CheckTransactions(results);
  if (s) s = CheckWeeklySeriesAgrees(results);
  return s;
}

}  // namespace vt
