// The contents of an import folder, read and checked but not yet converted: see
// docs/import-format.md for the layout of the files.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/dataload/import_report.h"

namespace vt::dataload {

struct IndustrySource {
  int code = 0;
  std::string name;
  int line = 0;
};

// One row of a price file (daily or weekly), as traded unless the folder is adjusted.
struct PriceRow {
  int day = 0;
  double high = 0, low = 0, close = 0, volume = 0;
  double dividend = 0;  // cash paid that day per share as traded
  double split = 1;     // ratio on the split day, 2 for 2-for-1
  int line = 0;         // of the price file
};

struct FundamentalRow {
  int day = 0;
  double eps = 0;             // earnings per share of the quarter, dollars as traded at its date
  double shares = 0;          // shares outstanding at its date
  bool hasAnnounced = false;  // the file gives the day its figures were published (announced)
  int announced = 0;
};

struct StockSource {
  std::string ticker;
  std::string name;
  int industryCode = 0;
  std::string priceFileName;                 // "IBM.csv" as found in prices/, "" when there is none
  std::string priceFile;                     // "prices/IBM.csv"
  std::vector<PriceRow> prices;              // ascending dates, once read (ReadStockPrices)
  std::vector<FundamentalRow> fundamentals;  // ascending dates
};

struct IndexRow {
  int day = 0;
  int line = 0;  // of indexes.csv
  double sp500 = 0, djia = 0, djta = 0, djua = 0;
  double sp500Dividend = 0;  // annual rate in index points
  bool hasDividend = false;
};

struct ImportSource {
  bool adjusted = false;  // import.ini: prices already adjusted, no splits
  // Weeks from a fundamentals row's date until its figures were published (--published-lag):
  // a quarter holds the figures known on the Friday of its first week.
  int publishedLagWeeks = 0;
  std::vector<IndustrySource> industries;
  std::vector<StockSource> stocks;
  std::vector<IndexRow> indexes;  // ascending dates
  bool pricesFolder = false;      // prices/ exists (its files were matched to the stocks)
  // The price files that belong to no stock, as errors to report after those of the stocks.
  std::vector<std::string> unknownPriceFiles;
};

// Reads every file of the folder but the price files, which are only matched to their stocks:
// they are read one stock at a time (ReadStockPrices), so that the whole folder never has to
// be held at once. Each fault of the input is added to the report with its file and line; the
// source is usable only when the report has no error.
void ReadImportSource(const std::string& folder, ImportSource& source, ImportReport& report);
// Reads and checks the price file of one stock into its prices (a missing file is an error).
// Different stocks may be read at the same time, each with its own report.
void ReadStockPrices(const std::string& folder, bool adjusted, StockSource& stock,
                     ImportReport& report);

}  // namespace vt::dataload
