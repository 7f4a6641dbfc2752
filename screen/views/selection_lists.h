// The two full-screen pick lists of the market database: one stock, or one industry group.
// A page holds 54 entries in three columns of 18 (screen rows 5 .. 22, columns 1, 27, 53); the
// arrows move the highlight, PgUp / PgDn turn pages, and a typed ticker symbol or industry code
// searches the whole list.
//
// The caller passes the records, the positions the list shows (optionally mapped onto record
// numbers, as the report program does for the stocks of a test) and a format: the texts of the
// screen and a cell formatter. The list returns what was chosen, or nothing.
//
//   StockList list{.stocks = db.stocks, .size = db.stockCount, .format = DatabaseStockFormat()};
//   if (const std::optional<StockChoice> chosen = SelectStock(ctx, list)) { ... }
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/market_records.h"
#include "screen/screen_context.h"

namespace vt {

inline constexpr int kListRows = 18;
inline constexpr int kListColumns = 3;
inline constexpr int kListPage = kListRows * kListColumns;

// The texts of a list and how its cells are written.
template <typename Record>
struct ListFormat {
  std::string title;    // row 3, centred
  std::string heading;  // row 4, over every column in use ("" = none)
  int cellWidth = 24;   // a position without a record is drawn as this many blanks
  // The text of the cell of a list position and its record.
  std::function<std::string(int position, const Record& record)> cell;
};
using StockListFormat = ListFormat<StockRecord>;
using IndustryListFormat = ListFormat<IndustryRecord>;

// "Stock Selection Menu": each cell the ticker and the first 18 characters of the name.
StockListFormat DatabaseStockFormat();
// The report program's list of the tested stocks: the ticker, the number of trades and the net
// profit of each position (tradeCounts and netProfits indexed by position; a position past their
// end shows 0).
StockListFormat ResultsStockFormat(std::vector<int> tradeCounts, std::vector<double> netProfits);
// "Industry Selection Menu": code, name and member count (the count for exactly 100 stocks when
// the database holds databaseStocks = 100).
IndustryListFormat DatabaseIndustryFormat(int databaseStocks);
// The report program's list of groups: code, name and the net profit of each position.
IndustryListFormat ResultsIndustryFormat(std::vector<double> netProfits);

// The positions a list shows: 1 .. size. recordOf maps a position onto a record number; an
// entry of 0 or less, a position past its end, and an empty table leave the position as the
// record number.
struct PositionMap {
  std::vector<int> recordOf;  // index 0 unused
  int RecordAt(int position) const;
};

struct StockList {
  const std::vector<StockRecord>& stocks;  // every stock of the database, record r at [r − 1]
  int size = 0;                            // positions 1 .. N
  StockListFormat format = DatabaseStockFormat();
  PositionMap positions;
};

struct IndustryList {
  const std::vector<IndustryRecord>& groups;  // every group of the database, record g at [g − 1]
  int size = 0;                               // positions 1 .. G
  IndustryListFormat format = DatabaseIndustryFormat(0);
  PositionMap positions;
  // Row 23 is cleared when the list opens, except in the back-tester, which shows the picked
  // groups there.
  bool clearRow23 = true;
};

struct StockChoice {
  int stock = 0;  // record number
  StockRecord record;
};
struct IndustryChoice {
  int group = 0;  // record number; the code is record.industryCode
  IndustryRecord record;
};

// The stock chosen, or nothing (Esc, F10). In the tour: the first position after one key.
std::optional<StockChoice> SelectStock(ScreenContext& ctx, const StockList& list);
// The group chosen, or nothing.
std::optional<IndustryChoice> SelectIndustry(ScreenContext& ctx, const IndustryList& list);

// Page count of a list of count entries (0 for an empty list).
int ListPageCount(int count);
// The position of a grid place.
inline int ListPosition(int page, int column, int row) {
  return (page - 1) * kListPage + (column - 1) * kListRows + row;
}

}  // namespace vt
