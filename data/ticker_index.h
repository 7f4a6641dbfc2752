// Finding a stock by its ticker as a user types it: case and blanks do not matter.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "data/market_database.h"
#include "data/market_records.h"

namespace vt {

// A ticker as it is compared: upper case, without blanks.
std::string TickerKey(const std::string& ticker);

// The stock numbers of a stock list's tickers, put in an index once; a ticker held by several
// stocks finds the first.
class TickerIndex {
 public:
  explicit TickerIndex(const std::vector<StockRecord>& stocks);
  explicit TickerIndex(const MarketDatabase& db) : TickerIndex(db.stocks) {}
  // The stock number of a typed ticker, 0 when none has it.
  int Find(const std::string& ticker) const;

 private:
  std::unordered_map<std::string, int> stocks_;  // ticker key → its first stock
};

// The stock number of a ticker in the database, 0 when none (without an index: one search).
int FindTicker(const MarketDatabase& db, const std::string& ticker);

}  // namespace vt
