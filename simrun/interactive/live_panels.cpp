/*
 * Draws the text panels of the test screen and the rows below them, placing everything from the
 * layout it was given. Figures are formatted into weekLines_ and tradeLines_ and kept even while
 * their panel is hidden, so that DrawHeader can clear the panel area, draw frame and labels, and
 * put the latest figures back. Ordinary text goes through Put, which clips it. The stock number
 * and the account message are written cell by cell instead, and two members remember what already
 * stands on their shared row; any other write to that row must reset them through StockRowChanged.
 */
#include "simrun/interactive/live_panels.h"

#include <algorithm>
#include <cmath>

#include "text/number_text.h"

namespace vt {

namespace {

// Code-page-437 box characters.
constexpr char kDownRight = '\xDA', kDownLeft = '\xBF', kUpRight = '\xC0', kUpLeft = '\xD9',
               kLine = '\xC4', kBar = '\xB3', kBarRight = '\xC3', kBarLeft = '\xB4',
               kLineDown = '\xC2', kLineUp = '\xC1';

// A negative count gives an empty string; cast unchecked to size_t it would become an enormous
// length.
std::string Lines(int n) {
  return std::string(static_cast<std::size_t>(std::max(0, n)), kLine);
}

std::string Blanks(int n) {
  return std::string(static_cast<std::size_t>(std::max(0, n)), ' ');
}

// The order must match weekLines_: entry i labels row 4 + i. The date label is 17 characters from
// column 2 and so ends at column 18, which is why its figure starts at 19 and the others at 18.
const char* const kAccountLabels[] = {"Now Testing Date ", "# Closed Trans.", "Cash",
                                      "Stock Owned",       "Stock Short",     "Total Balance",
                                      "Closed Profit",     "Net Profit"};
// Same order as tradeLines_, with entry i on row 4 + i.
const char* const kTransactionLabels[] = {"Stock, Date",      "Action",     "# Shares", "Price",
                                          "Cash Transaction", "Net Profit", "% Profit"};

const char* ActionWord(int action) {
  switch (action) {
    case 1:
      return "BUY";
    case 2:
      return "SELL";
    case 3:
      return "SELL SHORT";
    case 4:
      return "COVER SHORT";
    default:
      return "";
  }
}

std::string Money(float value) {
  return FitPicture(value, "$$######,.");
}

}  // namespace

TestPanels::TestPanels(TextScreen& screen, TestScreenLayout layout, TestHeading heading)
    : screen_(screen), layout_(layout), heading_(std::move(heading)) {}

// A start outside the screen is dropped without an error, so callers may compute positions that do
// not exist in a small grid.
void TestPanels::Put(int row, int column, const std::string& text, int colour) {
  if (row < 1 || row > screen_.Rows() || column < 1 || column > screen_.Columns()) return;
  if (row == layout_.rows - 1) StockRowChanged();
  // Never past the right edge: the text screen would wrap onto the next row.
  const int room = screen_.Columns() - column + 1;
  // The colour is set on each call, so no caller depends on what was drawn before.
  screen_.SetColour(colour, 0);
  screen_.Locate(row, column);
  screen_.Print(std::string_view(text).substr(0, static_cast<std::size_t>(room)));
}

void TestPanels::DrawHeader() {
  const int c = layout_.columns;
  const int frame = layout_.FrameColour();
  // Every call in 40 columns swaps the two panels, including calls made only to repaint; on a wide
  // screen the flag is left alone.
  if (layout_.Narrow()) transactionPanel_ = !transactionPanel_;
  screen_.SetColour(7, 0);
  // Every row of the panels: in 40 columns the panel that comes up must not show what the other
  // one left in its lower rows.
  for (int row = 1; row <= 11; ++row) Put(row, 1, Blanks(c), 0);

  // The top line carries the title and meets the right border.
  const int side = (c - 2 - 24) / 2;
  // The two titles and the line between them take 24 characters. At 80 columns each side gets 27,
  // and 1 + 27 + 24 + 27 + 1 = 80; the right side is computed as the remainder so that an odd
  // width would still fill the row.
  Put(1, 1,
      kDownRight + Lines(side) + " VANTREL " + Lines(2) + " SYSTEM TEST " +
          Lines(c - 2 - 24 - side) + kDownLeft,
      frame);
  // A title that fills its 40 characters still keeps a blank before the universe label.
  const std::string& title = heading_.title;
  const bool titleFull = !title.empty() && title.back() != ' ';
  std::string system = std::string(1, kBar) + "    System #" +
                       std::to_string(heading_.systemNumber) + ") " + title +
                       (titleFull ? " " : "") + heading_.universeLabel;
  // Pads a short line and cuts a long one, so the right border lands in the last column whatever
  // the length of the title and label.
  system.resize(static_cast<std::size_t>(c - 1), ' ');
  Put(2, 1, system + kBar, frame);
  for (int row = 4; row <= 11; ++row) {
    Put(row, 1, std::string(1, kBar), frame);
    // Column 40 is the divider between the panels on a wide screen and the right border on a
    // narrow one.
    Put(row, 40, std::string(1, kBar), frame);
    if (c == 80) Put(row, 80, std::string(1, kBar), frame);
  }
  std::string bottom = kUpRight + Lines(c - 2) + kUpLeft;
  // Index 39 is column 40, where the divider meets the bottom line.
  if (!layout_.Narrow()) bottom[39] = kLineUp;
  Put(TestScreenLayout::kPanelRows, 1, bottom, frame);
  if (AccountPanelShown()) DrawAccountLabels(frame);
  if (TransactionPanelShown()) DrawTransactionLabels(frame);
  // Must come last: the clearing above removed the figures as well as the labels.
  RepeatFigures();
}

void TestPanels::DrawAccountLabels(int colour) {
  // 1 + 11 + 16 + 11 + 1 = 40 characters, so the last one falls on the divider in column 40; in 40
  // columns it becomes the right border instead.
  std::string row3 = kBarRight + Lines(11) + " ACCOUNT STATUS " + Lines(11) + kLineDown;
  if (layout_.Narrow()) row3.back() = kBarLeft;
  Put(3, 1, row3, colour);
  if (!layout_.Narrow()) Put(3, 80, std::string(1, kBarLeft), colour);
  for (int i = 0; i < 8; ++i) Put(4 + i, 2, kAccountLabels[i], colour);
}

void TestPanels::DrawTransactionLabels(int colour) {
  const int l = TransactionColumn();
  // Also 40 characters with its right border: 10 + 18 + 11 + 1. In 40 columns the first becomes
  // the left border and the row starts at column 1.
  std::string row3 = Lines(10) + " LAST TRANSACTION " + Lines(11) + kBarLeft;
  if (layout_.Narrow()) row3.front() = kBarRight;
  Put(3, layout_.Narrow() ? 1 : l, row3, colour);
  for (int i = 0; i < 7; ++i) Put(4 + i, l, kTransactionLabels[i], colour);
}

void TestPanels::RepeatFigures() {
  const int figure = layout_.FigureColour();
  if (AccountPanelShown()) {
    for (int i = 0; i < 8; ++i) {
      // An empty line means that no week has been closed yet, and the row keeps just its label.
      if (!weekLines_[i].empty()) Put(4 + i, i == 0 ? 19 : 18, weekLines_[i], figure);
    }
  }
  if (TransactionPanelShown()) {
    for (int i = 0; i < 7; ++i) {
      if (!tradeLines_[i].empty()) Put(4 + i, TransactionFigureColumn(), tradeLines_[i], figure);
    }
  }
  screen_.SetColour(figure, 0);
}

void TestPanels::ShowWeekStatus(const std::string& date, const AccountState& a) {
  // The blanks after each figure cover what a longer one left behind.
  weekLines_[0] = date + Blanks(5);
  weekLines_[1] = NumberText(a.winningTrades + a.losingTrades) + Blanks(5);
  // The short value is shown without its sign. The order follows the labels from Cash on.
  const float figures[] = {a.cash,         a.longValue,    std::fabs(a.shortValue),
                           a.totalBalance, a.closedProfit, a.netProfit};
  for (int i = 0; i < 6; ++i) weekLines_[2 + i] = Money(figures[i]) + Blanks(5);
  // The lines are stored by now, so a hidden panel shows this week as soon as it is switched to.
  if (!AccountPanelShown()) return;
  const int figure = layout_.FigureColour();
  for (int i = 0; i < 8; ++i) Put(4 + i, i == 0 ? 19 : 18, weekLines_[i], figure);
}

void TestPanels::ShowTransaction(const std::string& ticker, const std::string& date,
                                 const TradeFigures& t) {
  std::string tick = ticker;
  // Pads or cuts the ticker to exactly 5 characters, which keeps the date in the same column for
  // every trade.
  tick.resize(5, ' ');
  std::string action = ActionWord(t.action);
  action.resize(11, ' ');
  tradeLines_[0] = tick + " " + date + Blanks(5);
  tradeLines_[1] = action;
  tradeLines_[2] = FitPicture(static_cast<double>(t.shares), "#####") + Blanks(5);
  tradeLines_[3] = FitPicture(t.price, "$$###.##") + Blanks(5);
  tradeLines_[4] = Money(t.cashFlow) + Blanks(5);
  if (t.closing) {
    tradeLines_[5] = Money(t.netProfit) + Blanks(4);
    tradeLines_[6] = FitPicture(t.percentProfit, "####.#") + "%" + Blanks(4);
  } else {
    // An opening trade has no profit yet; blanks take the place of the two figures of an earlier
    // closing trade.
    tradeLines_[5] = Blanks(21);
    tradeLines_[6] = Blanks(21);
  }
  if (!TransactionPanelShown()) return;
  const int figure = layout_.FigureColour();
  for (int i = 0; i < 7; ++i) Put(4 + i, TransactionFigureColumn(), tradeLines_[i], figure);
}

// Unlike Put, this neither clips nor calls StockRowChanged: callers must keep the text inside the
// row and update the row's two members themselves.
void TestPanels::PutCells(int row, int column, std::string_view text, int colour) {
  const uint8_t attr = MakeAttribute(colour, 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    screen_.Put(row, column + static_cast<int>(i), Cell{static_cast<uint8_t>(text[i]), attr});
  }
}

void TestPanels::StockRowChanged() {
  stockLabelShown_ = false;
  messageShown_.clear();
}

// Called for every stock of every week: the label is written only when something else wrote on
// its row since, the number cell by cell.
void TestPanels::ShowStockTested(int position) {
  const int row = layout_.rows - 1;
  // At 80 columns the label fills columns 57 to 70 and the number starts at 71. At 40 columns the
  // label starts at 17, the last cell of a 17-character message, so each of the two must make the
  // other be written again.
  const int column = layout_.columns - 23;
  const int colour = layout_.FigureColour();
  if (!stockLabelShown_) {
    PutCells(row, column, "Testing Stock ", colour);
    stockLabelShown_ = true;
    if (layout_.Narrow()) messageShown_.clear();  // in 40 columns the label overlaps it
  }
  char digits[12];
  int n = 0;
  // Digits come out lowest first and are reversed below: 307 gives 7, 0, 3 and then "307". The
  // test for n == 0 makes position 0 print one digit, and a negative position counts as 0.
  for (int p = position < 0 ? 0 : position; n == 0 || p > 0; p /= 10) {
    digits[n++] = static_cast<char>('0' + p % 10);
  }
  char text[13];
  for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
  text[n] = ' ';
  PutCells(row, column + 14, std::string_view(text, static_cast<std::size_t>(n) + 1), colour);
}

// Called at every entry class of every stock, nearly always with the text already shown.
void TestPanels::ShowMessage(std::string_view message) {
  if (message == messageShown_) return;
  const int row = layout_.rows - 1;
  const auto room = static_cast<std::size_t>(layout_.columns);
  PutCells(row, 1, message.substr(0, room), layout_.FigureColour());
  // Keeps the whole text rather than the part that fitted, since the comparison at the top is made
  // with the whole text.
  messageShown_.assign(message.data(), message.size());
  if (layout_.Narrow()) stockLabelShown_ = false;  // in 40 columns it overlaps the label
}

// Going through Put matters on the row above the bottom one: it makes the next stock number and
// message be written in full again.
void TestPanels::ShowRow(int row, int column, const std::string& text) {
  Put(row, column, text, layout_.FigureColour());
}

void TestPanels::ShowEscHint() {
  Put(layout_.rows - 3, layout_.columns - 16, "Esc to end test", layout_.FigureColour());
}

void TestPanels::ShowStatus(int column, const std::string& text) {
  Put(layout_.rows, column, text, layout_.FigureColour());
}

void TestPanels::ClearStatus(int fromColumn, int count) {
  Put(layout_.rows, fromColumn, Blanks(count), layout_.FigureColour());
}

void TestPanels::ShowStatusLine(const std::string& text) {
  // The last column of the bottom row is left untouched.
  ClearStatus(1, layout_.columns - 1);
  ShowStatus(1, text);
}

}  // namespace vt
