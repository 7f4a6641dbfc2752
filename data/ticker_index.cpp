/*
 * Reduces tickers to a common key and finds 1-based stock numbers by it, through a map built once
 * or a single pass over the database.
 */
#include "data/ticker_index.h"

#include <cctype>

namespace vt {

std::string TickerKey(const std::string& ticker) {
  std::string key;
  for (char c : ticker) {
    if (c != ' ') key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return key;
}

TickerIndex::TickerIndex(const std::vector<StockRecord>& stocks) {
  for (std::size_t i = 0; i < stocks.size(); ++i) {
    // emplace keeps an existing entry, so a repeated ticker stays with its lowest number.
    stocks_.emplace(TickerKey(stocks[i].ticker.Raw()), static_cast<int>(i) + 1);  // the first
  }
}

int TickerIndex::Find(const std::string& ticker) const {
  const std::string key = TickerKey(ticker);
  // Without this, blank input would match a stock whose ticker is blank.
  if (key.empty()) return 0;
  const auto it = stocks_.find(key);
  return it != stocks_.end() ? it->second : 0;
}

int FindTicker(const MarketDatabase& db, const std::string& ticker) {
  const std::string key = TickerKey(ticker);
  if (key.empty()) return 0;
  for (int s = 1; s <= db.stockCount; ++s) {
    if (TickerKey(db.stocks[static_cast<std::size_t>(s - 1)].ticker.Raw()) == key) return s;
  }
  return 0;
}

}  // namespace vt
