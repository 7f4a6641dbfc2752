// The built-in material of the demonstration program: a small stock and group list, a system
// of rules, the help file text and a price series for the chart.
#pragma once

#include <string>
#include <vector>

#include "data/market_records.h"
#include "systems/system_files.h"

namespace vt::demo {

std::vector<StockRecord> DemoStocks();         // 60 stocks: two pages of the stock list
std::vector<IndustryRecord> DemoIndustries();  // 20 groups
StoredSystem DemoSystem();                     // 3 Buy and 6 Sell rules: two listing pages
const char* DemoHelpText();                    // sections :1 and :2
std::vector<double> DemoPrices();              // 104 weekly closing prices

// The records the demonstration's screens show.
struct DemoData {
  std::vector<StockRecord> stocks = DemoStocks();
  std::vector<IndustryRecord> groups = DemoIndustries();
  StoredSystem system = DemoSystem();
};

}  // namespace vt::demo
