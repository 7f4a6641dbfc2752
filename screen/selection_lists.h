// The two full-screen pick lists of the market database: one stock, or one industry group.
// A page holds 54 entries in three columns of 18 (screen rows 5 .. 22, columns 1, 27, 53); the
// arrows move the highlight, PgUp / PgDn turn pages, and a typed ticker symbol or industry code
// searches the whole list. In report mode (reportActive) positions are mapped through the
// report program's tables and each entry also shows its test results.
#pragma once

#include <string>

#include "screen/screen_context.h"

namespace vt {

inline constexpr int kListRows = 18;
inline constexpr int kListColumns = 3;
inline constexpr int kListPage = kListRows * kListColumns;

// The stock chosen: selectedStock (0 = none) and its record in stockRecord.
int SelectStock(ScreenContext& ctx);
// The group chosen: selectedIndustry (0 = none), selectedIndustryCode and industryRecord.
int SelectIndustry(ScreenContext& ctx);

// Position → record number (identity outside report mode).
int StockAt(const ScreenContext& ctx, int position);
int IndustryAt(const ScreenContext& ctx, int position);

// Page count of a list of count entries (0 for an empty list).
int ListPageCount(int count);
// The position of a grid place.
inline int ListPosition(int page, int column, int row) {
  return (page - 1) * kListPage + (column - 1) * kListRows + row;
}

// Page and cell drawing (cells are printed at the cursor in the current colours).
void ShowStockPage(ScreenContext& ctx, int page);
void ShowIndustryPage(ScreenContext& ctx, int page);
void PrintStockCell(ScreenContext& ctx, int position);
void PrintIndustryCell(ScreenContext& ctx, int position);
std::string StockCellText(const ScreenContext& ctx, int position);
std::string IndustryCellText(const ScreenContext& ctx, int position);

// The highlight of a list page. Moves to (row, column); a move onto a place past the end of
// the list is refused and leaves the highlight where it was. Returns false when refused.
struct ListHighlight {
  int page = 1;
  int row = 1;
  int column = 1;
};
bool MoveStockHighlight(ScreenContext& ctx, ListHighlight& at, int row, int column);
bool MoveIndustryHighlight(ScreenContext& ctx, ListHighlight& at, int row, int column);

}  // namespace vt
