/*
 * Builds the demonstration's records, help text and price series from constants and arithmetic
 * alone, so that they are the same on each run. The pieces have to agree with one another: the
 * industry codes of the stocks run over the codes of the groups, and the rule counts of the system
 * add up to the rules in its list. The help text keeps to the section format that ReadHelpSection
 * parses, and the prices feed ShowChart.
 */
#include "screen/demo/demo_data.h"

#include <cmath>

namespace vt::demo {

std::vector<StockRecord> DemoStocks() {
  static const char* const kWords[] = {"Northwind",  "Bluewater",  "Redstone",
                                       "Greenfield", "Silverline", "Oakridge"};
  static const char* const kKinds[] = {"Tools",    "Mills",    "Foods",    "Motors", "Chemicals",
                                       "Electric", "Shipping", "Textiles", "Paper",  "Glass"};
  std::vector<StockRecord> stocks(60);
  for (int i = 0; i < 60; ++i) {
    std::string ticker;
    ticker += static_cast<char>('A' + i % 26);
    ticker += static_cast<char>('A' + (i * 7) % 26);
    // The first two letters repeat after 26 stocks, so the third (K, L or M) keeps tickers apart:
    // stock 1 is BHK, stock 27 is BHL.
    ticker += static_cast<char>('K' + i / 26);
    stocks[i].ticker.Assign(ticker);
    // Six words times ten kinds give 60 different names, stock 59 being "Oakridge Glass Inc"; a
    // 61st stock would read past the end of kKinds.
    stocks[i].companyName.Assign(std::string(kWords[i % 6]) + " " + kKinds[i / 6] + " Inc");
    stocks[i].industryCode = static_cast<int16_t>(1 + i % 20);
    stocks[i].priceDivisor = 10;
  }
  stocks[0].ticker.Assign("VANT");
  return stocks;
}

std::vector<IndustryRecord> DemoIndustries() {
  static const char* const kNames[] = {
      "Aerospace",   "Airlines",  "Automobiles", "Banks",     "Building", "Chemicals", "Drugs",
      "Electronics", "Food",      "Insurance",   "Machinery", "Metals",   "Oil",       "Paper",
      "Publishing",  "Railroads", "Retail",      "Steel",     "Textiles", "Utilities"};
  std::vector<IndustryRecord> groups(20);
  for (int i = 0; i < 20; ++i) {
    groups[i].industryCode = static_cast<int16_t>(i + 1);
    groups[i].name.Assign(kNames[i]);
    // Matches DemoStocks, where 60 stocks dealt in turn to 20 codes give three to a group.
    groups[i].memberCount = 3;
    groups[i].memberCount100 = 5;
  }
  return groups;
}

StoredSystem DemoSystem() {
  StoredSystem s;
  s.system.title.Assign("BUY on weak relative strength");
  // The counts add up to 9, the number of texts below and of passes in the loop; change all three
  // together.
  s.system.ruleCount = {0, 3, 6, 0, 0};
  const char* const texts[] = {
      "Current PRICE of STOCK/SP500 crosses DOWN thru its 39 week moving avg",
      "(Lagged 2 weeks) PRICE of STOCK Achieves new 52 week HI",
      "Current P/E RATIO of STOCK is LESS THAN 12",
      ("VOLUME of STOCK/MARKET changes in UP direction 1 consecutive weeks with the total "
       "change not to exceed 75%"),
      "SELL if position remains open for 12 weeks.",
      "Take LOSS when position has reached a LOSS of $ 500",
      "Take PROFIT when stock has INCREASED by 25% from original price",
      "PRICE of STOCK is MORE THAN a point 10% ABOVE its 13 week moving avg",
      "Current PRICE ($/share)  of STOCK CROSSES DOWN thru 20",
  };
  for (int i = 0; i < 9; ++i) {
    Rule rule;
    rule.text.Assign(texts[i]);
    rule.isSuper = (i == 4 || i == 5) ? -1 : 0;
    s.rules.push_back(rule);
  }
  return s;
}

const char* DemoHelpText() {
  // A line that starts with a colon opens a section and ends the one before it, so no text line
  // may start with one.
  return ":1 The demonstration menu\n"
         "Each item of this menu shows one procedure of the shared screen library.\n"
         "Select an item with the arrow keys and Enter, or type its number.\n"
         "Esc leaves the program; F1 shows this help; F7 reviews the demo rules.\n"
         "\n"
         "The zones: row 1 title, rows 2 .. 5 upper frame, rows 6 .. 18 work area,\n"
         "rows 19 .. 23 lower frame, row 24 prompt line, row 25 status line.\n"
         "\n"
         "This section is longer than the help window, so the viewer pauses\n"
         "and asks for a key before it shows the rest.\n"
         "That is the end of the help for the demonstration menu.\n"
         ":2 The sub-menu\n"
         "F10 on this menu asks \"Are You Sure?\"; Y returns to the first menu.\n"
         ":3\n";
}

std::vector<double> DemoPrices() {
  std::vector<double> prices(104);
  for (int w = 0; w < 104; ++w) {
    // A slow wave, a rising trend and a fast ripple: week 0 gives 40, and the sum stays between 25
    // and 70.45.
    prices[w] = 40 + 12 * std::sin(w / 9.0) + w * 0.15 + 3 * std::sin(w * 1.7);
  }
  return prices;
}

}  // namespace vt::demo
