// The text of the live test display: the ACCOUNT STATUS and LAST TRANSACTION panels at the top,
// the message, stock and status rows at the bottom. Everything is printed on the text screen,
// which shows over the graphics picture (blank cells on black let the chart through).
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"
#include "tester/engine_state.h"

namespace vt {

// The geometry and colours of the test screen.
struct TestScreenLayout {
  static constexpr int kPanelRows = 12;  // the panels take the rows from the top to this one
  int columns = 80;                      // 80 or 40
  int rows = 25;                         // 25 or 30
  bool monochrome = false;
  // The panel frame and labels; a monochrome display cannot show colour 12 and uses its
  // default colour instead.
  int FrameColour() const { return monochrome ? 7 : 12; }
  int FigureColour() const { return 15; }
  bool Narrow() const { return columns < 80; }
};

struct TestHeading {
  int systemNumber = 0;
  std::string title;          // 40 characters, as stored
  std::string universeLabel;  // "ALL STOCKS", "12 RANDOM", "3 SELECT", a ticker
};

// The two panels. With 40 columns only one of them fits: they take turns at every redraw of
// the header (and at F1); the first drawing shows ACCOUNT STATUS.
class TestPanels {
 public:
  TestPanels(TextScreen& screen, TestScreenLayout layout, TestHeading heading);

  // Clears the top rows and draws the frame and labels; in 40 columns also switches panels and
  // shows again the figures last shown in the panel that comes up.
  void DrawHeader();
  bool AccountPanelShown() const { return !layout_.Narrow() || !transactionPanel_; }
  bool TransactionPanelShown() const { return !layout_.Narrow() || transactionPanel_; }

  // The account figures of a closed week, below the date of the week tested next.
  void ShowWeekStatus(const std::string& date, const AccountState& account);
  // The trade just made: ticker and date, action, shares, price, cash flow, and for a closing
  // trade its net and percent profit.
  void ShowTransaction(const std::string& ticker, const std::string& date,
                       const TradeFigures& trade);

  // The bottom rows.
  void ShowStockTested(int position);                    // row R − 1: "Testing Stock" and p
  void ShowMessage(std::string_view message);            // row R − 1, column 1 (17 characters)
  void ShowEscHint();                                    // row R − 3: "Esc to end test"
  void ShowStatus(int column, const std::string& text);  // row R from a column
  void ClearStatus(int fromColumn, int count);           // blanks on row R
  void ShowStatusLine(const std::string& text);          // row R cleared, text from column 1
  void ShowRow(int row, int column, const std::string& text);  // in the figures' colour

  const TestScreenLayout& Layout() const { return layout_; }

 private:
  void Put(int row, int column, const std::string& text, int colour);
  // The same straight into the cells (no cursor, no wrap; cells past the edge are left out).
  void PutCells(int row, int column, std::string_view text, int colour);
  // Something was written on row R − 1: the label and the message are written again next time.
  void StockRowChanged();
  void DrawAccountLabels(int column);
  void DrawTransactionLabels(int column);
  void RepeatFigures();
  int TransactionColumn() const { return layout_.Narrow() ? 2 : 41; }
  // The figures stand 18 columns right of the panel's edge (its left border in 40 columns), as
  // the account figures do: their widest line (21 blanks) then ends before the right border.
  int TransactionFigureColumn() const { return (layout_.Narrow() ? 1 : 41) + 18; }

  TextScreen& screen_;
  TestScreenLayout layout_;
  TestHeading heading_;
  bool transactionPanel_ = true;  // flipped before the first drawing
  // What the panels show, to be shown again when a panel comes back in 40 columns.
  std::string weekLines_[8];
  std::string tradeLines_[7];
  // What row R − 1 holds, so that the calls of every stock write only what changed.
  bool stockLabelShown_ = false;
  std::string messageShown_;
};

}  // namespace vt
