/*
 * Runs a pick list from drawing to stored choice. SelectStock and SelectIndustry draw the headings
 * and first page, then let ListKeyLoop move the highlight and collect typed text until Enter or
 * Esc. The result is either a list position, mapped to a record number, or typed text, searched
 * for among the records; a failed search shows a message and starts over. Both lists share the
 * drawing and key code, told apart by ListKind. Positions and record numbers count from 1, and 0
 * means no choice. The chosen record is copied into the context, where it stays unchanged if
 * nothing is chosen.
 */
#include "screen/selection_lists.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "data/number_text.h"
#include "screen/prompts.h"
#include "screen/zones.h"

namespace vt {

namespace {

constexpr int kTypingRow = 24;
constexpr int kTypingColumn = 67;

enum class ListKind { kStock, kIndustry };

// A missing table counts as empty, so the record lookups below return null before they would
// dereference it.
int StockCount(const ScreenContext& ctx) {
  return ctx.stocks ? static_cast<int>(ctx.stocks->size()) : 0;
}
int IndustryCount(const ScreenContext& ctx) {
  return ctx.industries ? static_cast<int>(ctx.industries->size()) : 0;
}
const StockRecord* StockRecordAt(const ScreenContext& ctx, int record) {
  if (record < 1 || record > StockCount(ctx)) return nullptr;
  return &(*ctx.stocks)[record - 1];
}
const IndustryRecord* IndustryRecordAt(const ScreenContext& ctx, int record) {
  if (record < 1 || record > IndustryCount(ctx)) return nullptr;
  return &(*ctx.industries)[record - 1];
}

// Slot 0 of the table is never read, because positions start at 1. A position outside the table,
// or one whose entry is not positive, stands for itself; position 0 therefore stays 0 and still
// means no choice.
int MapThrough(const std::vector<int>& table, bool reportMode, int position) {
  if (!reportMode || position < 1 || position >= static_cast<int>(table.size())) return position;
  return table[position] > 0 ? table[position] : position;
}

// Gives a zero result when the report has no slot for the position, so a short result table still
// prints.
template <typename T>
T ResultAt(const std::vector<T>& results, int position) {
  if (position < 0 || position >= static_cast<int>(results.size())) return T{};
  return results[position];
}

// Cuts or pads to exactly width characters, which keeps the later parts of a cell aligned.
std::string Fixed(const std::string& text, std::size_t width) {
  std::string t = text.substr(0, std::min(text.size(), width));
  t.resize(width, ' ');
  return t;
}

// The number of positions on offer, kept separately from the number of records loaded; it limits
// pages and highlight moves.
int ListSize(const ScreenContext& ctx, ListKind kind) {
  return kind == ListKind::kStock ? ctx.stockListSize : ctx.industryListSize;
}

// Draws one grid place in the given colours; a place past the end of the list shows the last
// entry in black on black.
void PrintPlace(ScreenContext& ctx, ListKind kind, int page, int column, int row, int fg, int bg) {
  TextScreen& s = ctx.Screen();
  const int count = ListSize(ctx, kind);
  int position = ListPosition(page, column, row);
  // Printing an entry in black overwrites whatever text the place held before. With an empty list
  // the position becomes 0, which has no record, so the cell text is blanks.
  if (position > count) {
    position = count;
    fg = bg = 0;
  }
  // Row 1 of the grid is screen row 5; columns 1, 2 and 3 start at 1, 27 and 53.
  s.Locate(row + 4, 26 * column - 25);
  s.SetColour(fg, bg);
  if (kind == ListKind::kStock) {
    PrintStockCell(ctx, position);
  } else {
    PrintIndustryCell(ctx, position);
  }
}

void PrintPlaceNormal(ScreenContext& ctx, ListKind kind, int page, int column, int row) {
  PrintPlace(ctx, kind, page, column, row, ctx.config.textFg, ctx.config.textBg);
}
void PrintPlaceHighlighted(ScreenContext& ctx, ListKind kind, int page, int column, int row) {
  PrintPlace(ctx, kind, page, column, row, ctx.config.highlightFg, ctx.config.highlightBg);
}

void ShowPage(ScreenContext& ctx, ListKind kind, int page) {
  TextScreen& s = ctx.Screen();
  const bool stock = kind == ListKind::kStock;
  // The industry list clears only down to row 22, leaving row 23 to its caller, which may have a
  // menu footer there. The area is reset before printing because the key hints lie on rows 24 and
  // 25.
  s.SetPrintArea(5, stock ? 25 : 22);
  SetNormalColours(ctx);
  s.ClearPrintArea();
  s.ResetPrintArea();
  for (int column = 1; column <= kListColumns; ++column) {
    for (int row = 1; row <= kListRows; ++row) PrintPlaceNormal(ctx, kind, page, column, row);
  }
  const std::string arrows =
      std::string() + cp::kArrowUp + cp::kArrowDown + cp::kArrowRight + cp::kArrowLeft;
  if (stock) {
    PrintRow(ctx, "Select with " + arrows + ", PgUp, PgDn or enter Ticker Symbol - Then ENTER", 24,
             0);
    PrintRow(ctx, "Esc to Back Up", 25, 0);
  } else {
    PrintRow(ctx, "Select with " + arrows + ", PgUp, PgDn or enter Industry Code - Then ENTER", 24,
             0);
    PrintRow(ctx, std::string("Esc when Finished ") + cp::kVertical + " Enter to Select", 25, 0);
  }
  // The highlight starts on the first place, matching a fresh ListHighlight and the reset after a
  // page turn in ListKeyLoop.
  PrintPlaceHighlighted(ctx, kind, page, 1, 1);
  SetNormalColours(ctx);
}

// Changes at only when the move is accepted, so the stored place and the one drawn highlighted
// stay the same.
bool MoveHighlight(ScreenContext& ctx, ListKind kind, ListHighlight& at, int row, int column) {
  PrintPlaceNormal(ctx, kind, at.page, 1, 1);
  const int position = ListPosition(at.page, column, row);
  // With 20 entries, Right from row 5 of column 1 aims at position 18 + 5 = 23 and is refused.
  // Left wraps to column 3, position 41, and is refused too.
  if (position < 1 || position > ListSize(ctx, kind)) {
    // Refused: the highlight stays (and is drawn again, in case it was on the first place).
    PrintPlaceHighlighted(ctx, kind, at.page, at.column, at.row);
    SetNormalColours(ctx);
    return false;
  }
  PrintPlaceHighlighted(ctx, kind, at.page, column, row);
  // The old place is redrawn only if it differs from the new one; otherwise a move onto itself
  // would erase the highlight just drawn.
  if (at.row != row || at.column != column) PrintPlaceNormal(ctx, kind, at.page, at.column, at.row);
  at.row = row;
  at.column = column;
  SetNormalColours(ctx);
  return true;
}

// Uses the frame colours swapped, so typed characters stand out from the hint on the same row.
void PrintTyped(ScreenContext& ctx, const std::string& text, int column) {
  TextScreen& s = ctx.Screen();
  s.SetColour(ctx.config.frameBg, ctx.config.frameFg);
  s.Locate(kTypingRow, column);
  s.Print(text);
}

// Wipes five cells, the longest ticker accepted, and leaves the cursor on the first of them.
void BlankTypingArea(ScreenContext& ctx, ListKind kind) {
  TextScreen& s = ctx.Screen();
  s.SetColour(ctx.config.frameBg,
              kind == ListKind::kStock ? ctx.config.frameFg : ctx.config.statusFg);
  s.Locate(kTypingRow, kTypingColumn);
  s.Print(std::string(5, ' '));
  s.Locate(kTypingRow, kTypingColumn);
}

// The key loop of a list: returns the chosen position (0 = none) and the typed text.
int ListKeyLoop(ScreenContext& ctx, ListKind kind, std::string& typed) {
  const bool stock = kind == ListKind::kStock;
  const std::size_t maxTyped = stock ? 5 : 2;
  const int pages = ListPageCount(ListSize(ctx, kind));
  ListHighlight at;
  BlankTypingArea(ctx, kind);
  typed.clear();
  while (true) {
    const std::string key = WaitKey(ctx);
    const int code = KeyCode(key);
    // The length test keeps longer key strings from being taken as text by their first character.
    const bool typable = key.size() == 1 &&
                         (stock ? key[0] >= 'A' && key[0] <= 'z' : key[0] >= '0' && key[0] <= '9');
    if (code == key::kBackspace && key.size() == 1 && !typed.empty()) {
      typed.pop_back();
      // The added space wipes the removed character: "ABC" becomes "AB " printed from column 67.
      PrintTyped(ctx, typed + " ", kTypingColumn);
    } else if (typable) {
      if (typed.size() >= maxTyped) {
        ctx.console.Audio().Beep();
      } else {
        typed += key;
        // The size already includes the new character, so the third one lands on column 67 + 3 - 1
        // = 69.
        PrintTyped(ctx, key, kTypingColumn + static_cast<int>(typed.size()) - 1);
      }
    } else if (code == key::kRight) {
      // Arrows wrap within the current row or column and never turn the page.
      MoveHighlight(ctx, kind, at, at.row, at.column == kListColumns ? 1 : at.column + 1);
    } else if (code == key::kLeft) {
      MoveHighlight(ctx, kind, at, at.row, at.column == 1 ? kListColumns : at.column - 1);
    } else if (code == key::kDown) {
      MoveHighlight(ctx, kind, at, at.row == kListRows ? 1 : at.row + 1, at.column);
    } else if (code == key::kUp) {
      MoveHighlight(ctx, kind, at, at.row == 1 ? kListRows : at.row - 1, at.column);
    } else if (code == key::kPgDn || code == key::kPgUp) {
      if (code == key::kPgDn) {
        at.page = at.page >= pages ? 1 : at.page + 1;
      } else {
        // An empty list has 0 pages; the lower limit of 1 keeps the page number valid for
        // ListPosition.
        at.page = at.page <= 1 ? std::max(pages, 1) : at.page - 1;
      }
      at.row = at.column = 1;
      ShowPage(ctx, kind, at.page);
    } else if (code == key::kF10 || code == key::kEsc) {
      // A typed "0" or "00" counts as no code, so Esc then leaves the list.
      if (!stock && std::atoi(typed.c_str()) != 0) {
        typed.clear();  // with a typed code only the code is cleared
        BlankTypingArea(ctx, kind);
        continue;
      }
      typed.clear();
      return 0;
    } else if (code == key::kEnter) {
      // Returned even when text was typed; the callers must look at typed first.
      return ListPosition(at.page, at.column, at.row);
    }
  }
}

void PrintHeadingColumns(ScreenContext& ctx, const std::string& heading, int count) {
  TextScreen& s = ctx.Screen();
  SetFrameColours(ctx);
  for (int column = 1; column <= kListColumns; ++column) {
    // A column gets a heading only if it has entries: 20 entries fill columns 1 and 2, so the loop
    // stops at column 3. Column 1 is always headed.
    if (column > 1 && count <= kListRows * (column - 1)) break;
    s.Locate(4, 26 * column - 25);
    s.Print(heading);
  }
}

// Overwrites the key hints on row 24, which the caller's next pass draws again.
void ShowNotFound(ScreenContext& ctx, const char* message) {
  TextScreen& s = ctx.Screen();
  ctx.console.Audio().Beep();
  SetNormalColours(ctx);
  s.Locate(24, 1);
  s.Print(std::string(80, ' '));
  s.Locate(24, 1);
  s.Print(message);
  s.Locate(24, 55);
  HitAnyKey(ctx);
}

}  // namespace

int StockAt(const ScreenContext& ctx, int position) {
  return MapThrough(ctx.stockTable, ctx.reportActive, position);
}
int IndustryAt(const ScreenContext& ctx, int position) {
  return MapThrough(ctx.industryTable, ctx.reportActive, position);
}

int ListPageCount(int count) {
  // 54 entries give 1 page and 55 give 2.
  return count < 1 ? 0 : (count - 1) / kListPage + 1;
}

std::string StockCellText(const ScreenContext& ctx, int position) {
  const StockRecord* stock = StockRecordAt(ctx, StockAt(ctx, position));
  if (!stock) return std::string(ctx.reportActive ? 25 : 24, ' ');
  if (ctx.reportActive) {
    // The ticker comes from the mapped record, but the results are indexed by list position. If
    // position 3 maps to record 40, the cell shows record 40 with result slot 3.
    return stock->ticker.Raw() + " " +
           FormatPicture(ResultAt(ctx.stockTradeCount, position), " ###") +
           FormatPicture(ResultAt(ctx.stockNetProfit, position), "     $$#####.##");
  }
  return stock->ticker.Raw() + " " + Fixed(stock->companyName.Raw(), 18);
}

std::string IndustryCellText(const ScreenContext& ctx, int position) {
  const IndustryRecord* group = IndustryRecordAt(ctx, IndustryAt(ctx, position));
  if (!group) return std::string(ctx.reportActive ? 26 : 24, ' ');
  const std::string code = Fixed(NumberText(group->industryCode), 3);
  if (ctx.reportActive) {
    return code + " " + Fixed(group->name.Raw(), 14) +
           FormatPicture(ResultAt(ctx.industryNetProfit, position), "$$######");
  }
  // The groups carry a separate member count for a database of exactly 100 stocks. The first
  // character of the number text is dropped so that the digits follow the bracket directly.
  const int members = StockCount(ctx) == 100 ? group->memberCount100 : group->memberCount;
  return code + " " + Fixed(group->name.Raw(), 16) + " (" + NumberText(members).substr(1) + ")";
}

void PrintStockCell(ScreenContext& ctx, int position) {
  ctx.Screen().Print(StockCellText(ctx, position));
}
void PrintIndustryCell(ScreenContext& ctx, int position) {
  ctx.Screen().Print(IndustryCellText(ctx, position));
}

void ShowStockPage(ScreenContext& ctx, int page) {
  ShowPage(ctx, ListKind::kStock, page);
}
void ShowIndustryPage(ScreenContext& ctx, int page) {
  ShowPage(ctx, ListKind::kIndustry, page);
}

bool MoveStockHighlight(ScreenContext& ctx, ListHighlight& at, int row, int column) {
  return MoveHighlight(ctx, ListKind::kStock, at, row, column);
}
bool MoveIndustryHighlight(ScreenContext& ctx, ListHighlight& at, int row, int column) {
  return MoveHighlight(ctx, ListKind::kIndustry, at, row, column);
}

int SelectStock(ScreenContext& ctx) {
  while (true) {
    SetNormalColours(ctx);
    ClearScreen(ctx);
    ClearRows(ctx, 1, 4);
    if (ctx.reportActive) {
      PrintRow(ctx, "Stock Selection Menu - View Detailed Plot for any Stock", 3, 1);
      PrintHeadingColumns(ctx, "Stock #Trades  Net Profit", ctx.stockListSize);
    } else {
      PrintRow(ctx, "Stock Selection Menu", 3, 1);
    }
    PrintRow(ctx, "AVAILABLE STOCKS", 2, 1);
    ShowStockPage(ctx, 1);
    std::string typed;
    int position = 1;
    // In the tour no text is collected and position stays 1, so the first entry is chosen.
    if (ctx.QuickTour()) {
      TourWaitKey(ctx, true);
    } else {
      position = ListKeyLoop(ctx, ListKind::kStock, typed);
    }
    SetNormalColours(ctx);
    // Esc arrives here as position 0, which finds no record and sets selectedStock to 0.
    if (typed.empty()) {
      const int stock = StockAt(ctx, position);
      const StockRecord* record = stock > 0 ? StockRecordAt(ctx, stock) : nullptr;
      ctx.selectedStock = record ? stock : 0;
      if (record) ctx.stockRecord = *record;
      return ctx.selectedStock;
    }
    for (char& ch : typed) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    typed.erase(typed.find_last_not_of(' ') + 1);
    for (int i = 1; i <= StockCount(ctx); ++i) {
      // Searches in list order through the report mapping and stores the mapped record number, not
      // i. The first match wins.
      const int stock = StockAt(ctx, i);
      const StockRecord* record = StockRecordAt(ctx, stock);
      if (record && record->ticker.Trimmed() == typed) {
        ctx.stockRecord = *record;
        ctx.selectedStock = stock;
        return stock;
      }
    }
    ShowNotFound(ctx, "Ticker symbol not found - please try again");
  }
}

// Unlike SelectStock, this does not clear the whole screen, so a footer on row 23 survives when
// menuFooterShown is set.
int SelectIndustry(ScreenContext& ctx) {
  while (true) {
    ClearRows(ctx, 1, 4);
    if (ctx.reportActive) {
      PrintRow(ctx, "Industry Group Selection Menu - View Detailed Summary", 3, 1);
      PrintHeadingColumns(ctx, " Code-Activity-Net Profit", ctx.industryListSize);
    } else {
      PrintRow(ctx, "Industry Selection Menu", 3, 1);
      PrintHeadingColumns(ctx, " Code  Activity   #Stocks", ctx.industryListSize);
    }
    PrintRow(ctx, "AVAILABLE INDUSTRY GROUPS", 2, 1);
    if (!ctx.menuFooterShown) ClearRows(ctx, 23, 23);
    ShowIndustryPage(ctx, 1);
    std::string typed;
    int position = 1;
    if (ctx.QuickTour()) {
      TourWaitKey(ctx, true);
    } else {
      position = ListKeyLoop(ctx, ListKind::kIndustry, typed);
    }
    SetNormalColours(ctx);
    // Empty text and "0" both give 0 and select the highlighted entry; "07" searches for code 7.
    const int code = std::atoi(typed.c_str());
    if (code == 0) {
      const int group = IndustryAt(ctx, position);
      const IndustryRecord* record = group > 0 ? IndustryRecordAt(ctx, group) : nullptr;
      ctx.selectedIndustry = record ? group : 0;
      if (record) {
        ctx.industryRecord = *record;
        ctx.selectedIndustryCode = record->industryCode;
      }
      return ctx.selectedIndustry;
    }
    // Goes through the records directly, without the report mapping, so g is already the record
    // number and the lookup cannot return null.
    for (int g = 1; g <= IndustryCount(ctx); ++g) {
      const IndustryRecord* record = IndustryRecordAt(ctx, g);
      if (record->industryCode == code) {
        ctx.industryRecord = *record;
        ctx.selectedIndustry = g;
        ctx.selectedIndustryCode = record->industryCode;
        return g;
      }
    }
    ShowNotFound(ctx, "Industry code not found - please try again");
  }
}

}  // namespace vt
