/*
 * Runs both pick lists through one shared drawing and key loop, which sees a list only as a size
 * and a function from position to cell text. Each selector prints its titles, gets back a position
 * and any typed text, and turns these into a copy of a record; a failed search shows a message and
 * starts again at page 1. The screen counts in positions and the database in record numbers, and
 * the position map leads from one to the other. Position 0 with no typed text means that the user
 * backed out.
 */
#include "screen/views/selection_lists.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "data/ticker_index.h"
#include "screen/prompts.h"
#include "screen/zones.h"
#include "text/number_text.h"

namespace vt {

// With recordOf = {0, 7, 0}, position 1 gives 7, while 2 (an entry of 0) and 5 (past the end) give
// themselves. Position 0 comes back as 0, which lets the selectors treat a cancelled choice as no
// record.
int PositionMap::RecordAt(int position) const {
  if (position < 1 || position >= static_cast<int>(recordOf.size())) return position;
  return recordOf[position] > 0 ? recordOf[position] : position;
}

namespace {

constexpr int kTypingRow = 24;
constexpr int kTypingColumn = 67;

template <typename T>
T ResultAt(const std::vector<T>& results, int position) {
  if (position < 0 || position >= static_cast<int>(results.size())) return T{};
  return results[position];
}

std::string Fixed(const std::string& text, std::size_t width) {
  std::string t = text.substr(0, std::min(text.size(), width));
  t.resize(width, ' ');
  return t;
}

std::string CodeField(const IndustryRecord& group) {
  return Fixed(NumberText(group.industryCode), 3);
}

enum class ListKind { kStock, kIndustry };

// One list as the drawing and the key loop see it: its size and how a position is drawn.
struct ListView {
  ListKind kind;
  int size;
  // The function made by MakeView refers to the caller's records, format and position map, so a
  // view must not outlive the list it was made from.
  std::function<std::string(int position)> cellText;
};

template <typename Record>
ListView MakeView(ListKind kind, const std::vector<Record>& records, int size,
                  const ListFormat<Record>& format, const PositionMap& positions) {
  return {kind, size, [&records, &format, &positions](int position) {
            const int record = positions.RecordAt(position);
            if (record < 1 || record > static_cast<int>(records.size()) || !format.cell) {
              return std::string(static_cast<std::size_t>(format.cellWidth), ' ');
            }
            return format.cell(position, records[static_cast<std::size_t>(record - 1)]);
          }};
}

// Draws one grid place in the given colours; a place past the end of the list shows the last
// entry in black on black.
void PrintPlace(ScreenContext& ctx, const ListView& list, int page, int column, int row, int fg,
                int bg) {
  TextScreen& s = ctx.Screen();
  int position = ListPosition(page, column, row);
  if (position > list.size) {
    // Drawing the last entry unseen overwrites whatever stood in the place. With 60 entries, page
    // 2 holds 55 to 60 in rows 1 to 6 of the first column, and its other 48 places all draw entry
    // 60. An empty list gives position 0, whose cell is blank.
    position = list.size;
    fg = bg = 0;
  }
  s.Locate(row + 4, 26 * column - 25);
  s.SetColour(fg, bg);
  s.PrintGlyphs(list.cellText(position));
}

void PrintPlaceNormal(ScreenContext& ctx, const ListView& list, int page, int column, int row) {
  PrintPlace(ctx, list, page, column, row, ctx.config.textFg, ctx.config.textBg);
}
void PrintPlaceHighlighted(ScreenContext& ctx, const ListView& list, int page, int column,
                           int row) {
  PrintPlace(ctx, list, page, column, row, ctx.config.highlightFg, ctx.config.highlightBg);
}

void ShowPage(ScreenContext& ctx, const ListView& list, int page) {
  TextScreen& s = ctx.Screen();
  const bool stock = list.kind == ListKind::kStock;
  // Stopping at row 22 for industries leaves row 23 alone, where the back-tester shows its picked
  // groups; rows 24 and 25 are printed afresh below.
  s.SetPrintArea(5, stock ? 25 : 22);
  SetNormalColours(ctx);
  s.ClearPrintArea();
  s.ResetPrintArea();
  for (int column = 1; column <= kListColumns; ++column) {
    for (int row = 1; row <= kListRows; ++row) PrintPlaceNormal(ctx, list, page, column, row);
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
  // The first place is highlighted to agree with the row 1 and column 1 that the key loop holds
  // when it starts or turns a page.
  PrintPlaceHighlighted(ctx, list, page, 1, 1);
  SetNormalColours(ctx);
}

// The highlight of a list page.
struct ListHighlight {
  int page = 1;
  int row = 1;
  int column = 1;
};

// Moves the highlight to (row, column); a move onto a place past the end of the list is refused
// and leaves the highlight where it was.
void MoveHighlight(ScreenContext& ctx, const ListView& list, ListHighlight& at, int row,
                   int column) {
  // The first place is drawn plain before anything else, so a move onto it, or a refused move away
  // from it, has to paint the highlight afterwards.
  PrintPlaceNormal(ctx, list, at.page, 1, 1);
  const int position = ListPosition(at.page, column, row);
  // On page 2 of 60 entries, Down from row 6 asks for position 61 and Up from row 1 for 72, so
  // both are refused instead of wrapping within the short column.
  if (position < 1 || position > list.size) {
    // Refused: the highlight stays (and is drawn again, in case it was on the first place).
    PrintPlaceHighlighted(ctx, list, at.page, at.column, at.row);
    SetNormalColours(ctx);
    return;
  }
  PrintPlaceHighlighted(ctx, list, at.page, column, row);
  // The test keeps a move onto the same place from painting over the highlight just drawn.
  if (at.row != row || at.column != column) PrintPlaceNormal(ctx, list, at.page, at.column, at.row);
  at.row = row;
  at.column = column;
  SetNormalColours(ctx);
}

void PrintTyped(ScreenContext& ctx, const std::string& text, int column) {
  TextScreen& s = ctx.Screen();
  s.SetColour(ctx.config.frameBg, ctx.config.frameFg);
  s.Locate(kTypingRow, column);
  s.Print(text);
}

void BlankTypingArea(ScreenContext& ctx, ListKind kind) {
  TextScreen& s = ctx.Screen();
  s.SetColour(ctx.config.frameBg,
              kind == ListKind::kStock ? ctx.config.frameFg : ctx.config.statusFg);
  s.Locate(kTypingRow, kTypingColumn);
  s.Print(std::string(5, ' '));
  s.Locate(kTypingRow, kTypingColumn);
}

// The key loop of a list: returns the chosen position (0 = none) and the typed text.
int ListKeyLoop(ScreenContext& ctx, const ListView& list, std::string& typed) {
  const bool stock = list.kind == ListKind::kStock;
  const std::size_t maxTyped = stock ? 5 : 2;
  const int pages = ListPageCount(list.size);
  ListHighlight at;
  BlankTypingArea(ctx, list.kind);
  typed.clear();
  while (true) {
    const std::string key = WaitKey(ctx);
    const int code = KeyCode(key);
    const bool typable = key.size() == 1 &&
                         (stock ? key[0] >= 'A' && key[0] <= 'z' : key[0] >= '0' && key[0] <= '9');
    if (code == key::kBackspace && key.size() == 1 && !typed.empty()) {
      typed.pop_back();
      PrintTyped(ctx, typed + " ", kTypingColumn);
    } else if (typable) {
      if (typed.size() >= maxTyped) {
        ctx.console.Audio().Beep();
      } else {
        typed += key;
        PrintTyped(ctx, key, kTypingColumn + static_cast<int>(typed.size()) - 1);
      }
    } else if (code == key::kRight) {
      MoveHighlight(ctx, list, at, at.row, at.column == kListColumns ? 1 : at.column + 1);
    } else if (code == key::kLeft) {
      MoveHighlight(ctx, list, at, at.row, at.column == 1 ? kListColumns : at.column - 1);
    } else if (code == key::kDown) {
      MoveHighlight(ctx, list, at, at.row == kListRows ? 1 : at.row + 1, at.column);
    } else if (code == key::kUp) {
      MoveHighlight(ctx, list, at, at.row == 1 ? kListRows : at.row - 1, at.column);
    } else if (code == key::kPgDn || code == key::kPgUp) {
      if (code == key::kPgDn) {
        at.page = at.page >= pages ? 1 : at.page + 1;
      } else {
        at.page = at.page <= 1 ? std::max(pages, 1) : at.page - 1;
      }
      at.row = at.column = 1;
      ShowPage(ctx, list, at.page);
    } else if (code == key::kF10 || code == key::kEsc) {
      // A typed "0" or "00" counts as no code, so Esc then leaves the list at once.
      if (!stock && std::atoi(typed.c_str()) != 0) {
        typed.clear();  // with a typed code only the code is cleared
        BlankTypingArea(ctx, list.kind);
        continue;
      }
      // The text has to be emptied along with returning 0: SelectStock looks at the typed text
      // first and would otherwise search for it after Esc.
      typed.clear();
      return 0;
    } else if (code == key::kEnter) {
      // The highlighted position is returned even when something was typed; in the selectors a
      // typed ticker or a nonzero code takes precedence over it.
      return ListPosition(at.page, at.column, at.row);
    }
  }
}

// The position chosen and the text typed: in the tour the first position after one key.
int ChoosePosition(ScreenContext& ctx, const ListView& list, std::string& typed) {
  ShowPage(ctx, list, 1);
  typed.clear();
  // The tour skips the key loop, so this 1 and the empty text make the selectors take the first
  // entry.
  int position = 1;
  if (ctx.QuickTour()) {
    TourWaitKey(ctx, true);
  } else {
    position = ListKeyLoop(ctx, list, typed);
  }
  SetNormalColours(ctx);
  return position;
}

void PrintHeadingColumns(ScreenContext& ctx, const std::string& heading, int count) {
  if (heading.empty()) return;
  TextScreen& s = ctx.Screen();
  SetFrameColours(ctx);
  for (int column = 1; column <= kListColumns; ++column) {
    // The count is that of the whole list, not of the page: 19 entries bring the second heading
    // and 37 the third. Row 4 lies above the area that ShowPage clears, so headings drawn once
    // last through the page turns.
    if (column > 1 && count <= kListRows * (column - 1)) break;
    s.Locate(4, 26 * column - 25);
    s.Print(heading);
  }
}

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

template <typename Record>
const Record* RecordOf(const std::vector<Record>& records, int record) {
  if (record < 1 || record > static_cast<int>(records.size())) return nullptr;
  return &records[static_cast<std::size_t>(record - 1)];
}

}  // namespace

int ListPageCount(int count) {
  // 54 entries give 53 / 54 + 1 = 1 page and 55 give 2; without the test for less than 1, an empty
  // list would count as one page.
  return count < 1 ? 0 : (count - 1) / kListPage + 1;
}

StockListFormat DatabaseStockFormat() {
  return {"Stock Selection Menu", "", 24, [](int, const StockRecord& stock) {
            return stock.ticker.Raw() + " " + Fixed(stock.companyName.Raw(), 18);
          }};
}

// The formatter takes over both tables and looks them up by list position, not by record number,
// so their order must follow the position map.
StockListFormat ResultsStockFormat(std::vector<int> tradeCounts, std::vector<double> netProfits) {
  return {"Stock Selection Menu - View Detailed Plot for any Stock", "Stock #Trades  Net Profit",
          25,
          [tradeCounts = std::move(tradeCounts), netProfits = std::move(netProfits)](
              int position, const StockRecord& stock) {
            return stock.ticker.Raw() + " " + FitPicture(ResultAt(tradeCounts, position), " ###") +
                   FitPicture(ResultAt(netProfits, position), "     $$#####.##");
          }};
}

IndustryListFormat DatabaseIndustryFormat(int databaseStocks) {
  return {"Industry Selection Menu", " Code  Activity   #Stocks", 24,
          [databaseStocks](int, const IndustryRecord& group) {
            const int members = databaseStocks == 100 ? group.memberCount100 : group.memberCount;
            return CodeField(group) + " " + Fixed(group.name.Raw(), 16) + " (" +
                   NumberText(members).substr(1) + ")";
          }};
}

IndustryListFormat ResultsIndustryFormat(std::vector<double> netProfits) {
  return {"Industry Group Selection Menu - View Detailed Summary", " Code-Activity-Net Profit", 26,
          [netProfits = std::move(netProfits)](int position, const IndustryRecord& group) {
            // A figure that fills its field (a loss of six digits: -$102074) takes the name's
            // last character for a blank, so that the two never touch.
            const std::string profit = FitPicture(ResultAt(netProfits, position), "$$######");
            const bool full = !profit.empty() && profit.front() != ' ';
            // With a figure of 8 characters both shapes fill the cell's 26: 3 + 1 + 14 + 8, or 3 +
            // 1 + 13 + 1 + 8. That is also the distance between two columns, so a longer cell
            // would run into the next one.
            return CodeField(group) + " " + Fixed(group.name.Raw(), full ? 13 : 14) +
                   (full ? " " : "") + profit;
          }};
}

std::optional<StockChoice> SelectStock(ScreenContext& ctx, const StockList& list) {
  const ListView view =
      MakeView(ListKind::kStock, list.stocks, list.size, list.format, list.positions);
  while (true) {
    SetNormalColours(ctx);
    ClearScreen(ctx);
    ClearRows(ctx, 1, 4);
    PrintRow(ctx, list.format.title, 3, 1);
    PrintHeadingColumns(ctx, list.format.heading, list.size);
    PrintRow(ctx, "AVAILABLE STOCKS", 2, 1);
    std::string typed;
    const int position = ChoosePosition(ctx, view, typed);
    if (typed.empty()) {
      const int stock = list.positions.RecordAt(position);
      const StockRecord* record = stock > 0 ? RecordOf(list.stocks, stock) : nullptr;
      // Esc arrives here as position 0, which maps to record 0 and so to no choice.
      if (!record) return std::nullopt;
      return StockChoice{stock, *record};
    }
    // The typed ticker's stock, when the list shows it.
    const int stock = TickerIndex(list.stocks).Find(typed);
    // The index gives a record number, so the loop looks for a position that maps to it instead of
    // using the number as a position.
    for (int i = 1; stock > 0 && i <= static_cast<int>(list.stocks.size()); ++i) {
      if (list.positions.RecordAt(i) == stock)
        return StockChoice{stock, *RecordOf(list.stocks, stock)};
    }
    ShowNotFound(ctx, "Ticker symbol not found - please try again");
  }
}

std::optional<IndustryChoice> SelectIndustry(ScreenContext& ctx, const IndustryList& list) {
  const ListView view =
      MakeView(ListKind::kIndustry, list.groups, list.size, list.format, list.positions);
  while (true) {
    // Only the title rows are cleared here, not the whole screen; ShowPage clears the list rows,
    // and row 23 depends on the caller's flag.
    ClearRows(ctx, 1, 4);
    PrintRow(ctx, list.format.title, 3, 1);
    PrintHeadingColumns(ctx, list.format.heading, list.size);
    PrintRow(ctx, "AVAILABLE INDUSTRY GROUPS", 2, 1);
    if (list.clearRow23) ClearRows(ctx, 23, 23);
    std::string typed;
    const int position = ChoosePosition(ctx, view, typed);
    const int code = std::atoi(typed.c_str());
    // No text, "0" and "00" all fall back to the highlighted position, or to no choice after Esc.
    if (code == 0) {
      const int group = list.positions.RecordAt(position);
      const IndustryRecord* record = group > 0 ? RecordOf(list.groups, group) : nullptr;
      if (!record) return std::nullopt;
      return IndustryChoice{group, *record};
    }
    // The search runs over the records themselves, not over the list's positions, and takes the
    // first group that has the code.
    for (int g = 1; g <= static_cast<int>(list.groups.size()); ++g) {
      const IndustryRecord& record = list.groups[static_cast<std::size_t>(g - 1)];
      if (record.industryCode == code) return IndustryChoice{g, record};
    }
    ShowNotFound(ctx, "Industry code not found - please try again");
  }
}

}  // namespace vt
