// The stock and industry-group pick lists over a small database held in memory.
#include "screen/views/selection_lists.h"

#include <unistd.h>

#include "screen/tests/screen_fixture.h"

namespace vt {
namespace {

using testing::ScreenTest;

// Runs the stock and industry pick lists with scripted keys over records built in memory, then
// checks the choice, the cells, the highlight and the beeps. Generated names carry their position,
// so a cell tells which record it shows. The fixture's SelectStock and SelectIndustry build a list
// from its members at the time of the call and turn the optional result into a number from 1, with
// 0 for no choice. Data and keys must therefore be set first. A page has three columns of 18 rows,
// 54 entries.
std::vector<StockRecord> MakeStocks(int count) {
  std::vector<StockRecord> stocks(count);
  for (int i = 0; i < count; ++i) {
    stocks[i].ticker.Assign("S" + std::to_string(i + 1));
    stocks[i].companyName.Assign("Company number " + std::to_string(i + 1) + " Incorporated");
  }
  // Stock 42 gets a ticker that can be typed and found; the test on count keeps the index inside
  // shorter lists.
  if (count > 41) stocks[41].ticker.Assign("IBM");
  return stocks;
}

std::vector<IndustryRecord> MakeGroups(int count) {
  std::vector<IndustryRecord> groups(count);
  for (int i = 0; i < count; ++i) {
    // The group at position n has code n + 9: position 3 has code 12, position 19 code 28.
    groups[i].industryCode = static_cast<int16_t>(i + 10);
    groups[i].name.Assign("Group " + std::to_string(i + 1));
    // The two counts differ so that the number on screen tells which field the list took.
    groups[i].memberCount = 3;
    groups[i].memberCount100 = 5;
  }
  // Two groups share code 7, which no other group has, to show that a typed code finds the first.
  // Page 2 starts at position 55, so the search must also change the page.
  if (count > 61) {
    groups[60].industryCode = 7;  // on page 2
    groups[61].industryCode = 7;
  }
  return groups;
}

class ScreenLists : public ScreenTest {
 protected:
  void UseStocks(int count) {
    stocks_ = MakeStocks(count);
    // Going back to the plain format and an empty map undoes an earlier results set-up; a test
    // that wants results sets them after this call.
    stockFormat_ = DatabaseStockFormat();
    stockPositions_ = {};
  }
  void UseGroups(int count) { groups_ = MakeGroups(count); }
  // The stock chosen (0 = none), its record kept in chosenStock_.
  int SelectStock() {
    const StockList list{.stocks = stocks_,
                         .size = static_cast<int>(stocks_.size()),
                         .format = stockFormat_,
                         .positions = stockPositions_};
    const std::optional<StockChoice> chosen = vt::SelectStock(ctx_, list);
    // Without a choice the record is blanked, so one from an earlier call cannot be taken for the
    // new result.
    chosenStock_ = chosen ? chosen->record : StockRecord{};
    return chosen ? chosen->stock : 0;
  }
  // The group chosen (0 = none), its record kept in chosenGroup_.
  int SelectIndustry() {
    // The format gets the number of stocks in stocks_, which decides the member count shown; tests
    // of groups alone leave it at 0.
    const IndustryList list{.groups = groups_,
                            .size = static_cast<int>(groups_.size()),
                            .format = DatabaseIndustryFormat(static_cast<int>(stocks_.size()))};
    const std::optional<IndustryChoice> chosen = vt::SelectIndustry(ctx_, list);
    chosenGroup_ = chosen ? chosen->record : IndustryRecord{};
    return chosen ? chosen->group : 0;
  }
  // Compares with the configured colours, so it holds whatever colours the configuration sets.
  bool Highlighted(int row, int column) {
    return At(row, column).attr == Attr(ctx_.config.highlightFg, ctx_.config.highlightBg);
  }
  std::vector<StockRecord> stocks_;
  std::vector<IndustryRecord> groups_;
  StockListFormat stockFormat_ = DatabaseStockFormat();
  PositionMap stockPositions_;
  StockRecord chosenStock_;
  IndustryRecord chosenGroup_;
};

TEST_F(ScreenLists, StockPageLayout) {
  UseStocks(100);
  Keys("{Esc}");
  EXPECT_EQ(SelectStock(), 0);  // Esc: no choice
  EXPECT_NE(Row(2).find(" AVAILABLE STOCKS "), std::string::npos);
  EXPECT_NE(Row(3).find(" Stock Selection Menu "), std::string::npos);
  EXPECT_EQ(Cells(5, 1, 24), "S1    Company number 1 I");
  // Entries run down rows 5 to 22 before going to the next column: 36 ends the second column and
  // 37 starts the third.
  EXPECT_EQ(Cells(22, 27, 50), "S36   Company number 36 ");
  EXPECT_EQ(Cells(5, 53, 76), "S37   Company number 37 ");
  EXPECT_EQ(Trimmed(24), "Select with ↑↓→←, PgUp, PgDn or enter Ticker Symbol - Then ENTER");
  EXPECT_EQ(Trimmed(25), "Esc to Back Up");
  EXPECT_TRUE(Highlighted(5, 1));
  EXPECT_EQ(Golden("stock_list"), "");
}

TEST_F(ScreenLists, ControlBytesOfNamesAreGlyphs) {
  UseStocks(20);
  // The literal is split after \x07 because b and e are hex digits too and would otherwise be read
  // as part of the escape.
  stocks_[0].companyName.Assign(
      "Line\nfeed\rand\x07"
      "bell");
  Keys("{Esc}");
  SelectStock();
  EXPECT_EQ(Cells(5, 1, 24), "S1    Line◙feed♪and•bell");
  EXPECT_EQ(Cells(6, 1, 24), "S2    Company number 2 I");
}

TEST_F(ScreenLists, StockKeys) {
  UseStocks(100);
  struct Case {
    const char* keys;
    int stock;
    int beeps;
  };
  // Right adds 18 to the position and PgDn 54: Down and Right lead from 1 to 2 and then 20. With
  // 100 stocks there are two pages, so two PgDn come back to the first.
  const Case cases[] = {
      {"{Enter}", 1, 0},
      {"{Down}{Right}{Enter}", 20, 0},
      {"{Left}{Enter}", 37, 0},  // Left from column 1 wraps to column 3
      {"{Up}{Enter}", 18, 0},    // Up from row 1 wraps to row 18
      {"{PgDn}{Enter}", 55, 0},
      {"{PgUp}{Enter}", 55, 0},  // page 1 back to the last page
      {"{PgDn*2}{Enter}", 1, 0},
      // Page 2, third column: positions 91 .. 100; moving down from 100 is refused.
      {"{PgDn}{Left}{Down*9}{Down}{Enter}", 100, 0},
      {"ibm{Enter}", 42, 0},  // lower case finds IBM
      {"ibmxy{Backspace}{Backspace}{Enter}", 42, 0},
      {"abcdef{Backspace*5}IbM{Enter}", 42, 1},  // a sixth letter beeps
      {"{F10}", 0, 0},
  };
  for (const Case& c : cases) {
    // The console counts beeps over its whole life, so the cases compare differences.
    const int beeps = console_.Beeps();
    Keys(c.keys);
    EXPECT_EQ(SelectStock(), c.stock) << c.keys;
    EXPECT_EQ(console_.Beeps() - beeps, c.beeps) << c.keys;
    // No key may be left over: the choice must fall exactly on the last key of the script.
    EXPECT_EQ(console_.KeysLeft(), 0u) << c.keys;
    if (c.stock > 0) {
      EXPECT_EQ(chosenStock_, stocks_[c.stock - 1]) << c.keys;
    }
  }
}

TEST_F(ScreenLists, RefusedMoveKeepsTheHighlight) {
  UseStocks(100);
  // Page 2, column 3, row 10 holds position 100 (screen row 14); Down from there is refused.
  Keys("{PgDn}{Left}{Down*9}{Down}");
  EXPECT_EQ(SelectStock(), 0);  // the script runs out: Esc
  EXPECT_TRUE(Highlighted(14, 53));
  EXPECT_FALSE(Highlighted(15, 53));
  EXPECT_FALSE(Highlighted(5, 1));
  // Places past the end show the last entry, invisible.
  EXPECT_EQ(At(15, 53).attr, Attr(0, 0));
  // Position 101 does not exist, so its place repeats S100 in black on black.
  EXPECT_EQ(Cells(15, 53, 56), "S100");
  // A refused move from the first place keeps its highlight too.
  UseStocks(55);
  // Page 2 holds position 55 alone; Right would lead to 73 and is refused.
  Keys("{PgDn}{Right}");
  SelectStock();
  EXPECT_TRUE(Highlighted(5, 1));
}

TEST_F(ScreenLists, UnknownTickerAsksAgain) {
  UseStocks(30);
  RecordScreens();
  // After the failed search x dismisses the message and is not taken as a ticker letter, so the
  // last Enter picks the highlighted stock 1.
  Keys("zzz{Enter}x{Enter}");
  EXPECT_EQ(SelectStock(), 1);
  EXPECT_TRUE(Seen("Ticker symbol not found - please try again"));
  EXPECT_EQ(console_.Beeps(), 1);
  // Three letters and Enter use up waits 1 to 4; the message stands at wait 5.
  EXPECT_EQ(GoldenAtWait(5, "stock_not_found"), "");
}

TEST_F(ScreenLists, ReportModeCells) {
  UseStocks(20);
  // Index 0 is unused, and an entry of 0 means that the position shows the record of its own
  // number.
  stockPositions_.recordOf = {0, 3, 0, 5};  // position 1 is stock 3; position 2 stays 2
  // The figures go by position, not by record: the 12 trades and $1234.50 of position 1 appear
  // beside S3.
  stockFormat_ = ResultsStockFormat({0, 12, 4}, {0, 1234.5, -20});
  Keys("{Esc}");
  SelectStock();
  EXPECT_NE(Row(3).find("Stock Selection Menu - View Detailed Plot for any Stock"),
            std::string::npos);
  EXPECT_EQ(Cells(4, 1, 25), "Stock #Trades  Net Profit");
  EXPECT_EQ(Cells(4, 27, 51), "Stock #Trades  Net Profit");  // 20 stocks: two columns
  EXPECT_EQ(Cells(4, 53, 60), "        ");
  EXPECT_EQ(Cells(5, 1, 25), "S3      12       $1234.50");
  EXPECT_EQ(Cells(6, 1, 25), "S2       4        -$20.00");
  EXPECT_EQ(Golden("stock_list_results"), "");
  Keys("{Enter}");
  // The result is the record number 3, not the position 1 that was highlighted.
  EXPECT_EQ(SelectStock(), 3);
}

TEST_F(ScreenLists, IndustryList) {
  UseGroups(70);
  // Needed for its size alone: exactly 100 stocks make the list show memberCount100.
  stocks_ = MakeStocks(100);
  Keys("{Esc}");
  EXPECT_EQ(SelectIndustry(), 0);
  EXPECT_NE(Row(2).find(" AVAILABLE INDUSTRY GROUPS "), std::string::npos);
  EXPECT_EQ(Cells(4, 1, 25), " Code  Activity   #Stocks");
  EXPECT_EQ(Cells(4, 53, 77), " Code  Activity   #Stocks");
  // 100 stocks in the database: the member count for exactly 100.
  EXPECT_EQ(Cells(5, 1, 24), " 10 Group 1          (5)");
  EXPECT_EQ(Trimmed(25), "Esc when Finished │ Enter to Select");
  EXPECT_EQ(Golden("industry_list"), "");

  struct Case {
    const char* keys;
    int group, code;
    int beeps;
  };
  const Case cases[] = {
      {"{Down}{Enter}", 2, 11, 0},
      {"7{Enter}", 61, 7, 0},               // the first group with code 7, on page 2
      {"123{Enter}", 3, 12, 1},             // a third digit beeps: code 12
      {"7{Esc}{Right}{Enter}", 19, 28, 0},  // Esc with a typed code only clears it
      {"P{Enter}", 2, 11, 0},               // P acts as Down here: no letters are typed
  };
  for (const Case& c : cases) {
    const int beeps = console_.Beeps();
    Keys(c.keys);
    EXPECT_EQ(SelectIndustry(), c.group) << c.keys;
    EXPECT_EQ(chosenGroup_.industryCode, c.code) << c.keys;
    EXPECT_EQ(chosenGroup_, groups_[c.group - 1]) << c.keys;
    EXPECT_EQ(console_.Beeps() - beeps, c.beeps) << c.keys;
    EXPECT_EQ(console_.KeysLeft(), 0u) << c.keys;
  }
  RecordScreens();
  // The 70 groups have codes up to 79, so 99 is not found; x dismisses the message and Esc leaves.
  Keys("99{Enter}x{Esc}");
  EXPECT_EQ(SelectIndustry(), 0);
  EXPECT_TRUE(Seen("Industry code not found - please try again"));
}

TEST_F(ScreenLists, GoldenGroupResults) {
  UseGroups(40);
  groups_[3].name.Assign("Consumer Staples");
  groups_[4].name.Assign("Consumer Discretionary");
  const IndustryList list{.groups = groups_,
                          .size = 40,
                          .format = ResultsIndustryFormat({0, 2500, -120.5, 0, -102074, 99999}),
                          .positions = {{0, 3}}};  // position 1 is group 3
  Keys("{Down}{Esc}");
  EXPECT_FALSE(vt::SelectIndustry(ctx_, list));
  EXPECT_EQ(Cells(5, 1, 26), " 12 Group 3          $2500");
  // A figure that fills its field keeps a blank before it: the name gives up a character.
  EXPECT_EQ(Cells(8, 1, 26).substr(3), " Consumer Stap -$102074");
  EXPECT_EQ(Cells(9, 1, 26).substr(3), " Consumer Discr  $99999");
  EXPECT_EQ(Golden("industry_list_results"), "");
}

TEST_F(ScreenLists, TwentyGroupsPrintTheHeadingTwice) {
  // 18 groups fill the first column and two go to the second; the third stays empty and gets no
  // heading.
  UseGroups(20);
  Keys("{Esc}");
  SelectIndustry();
  EXPECT_EQ(Cells(4, 27, 51), " Code  Activity   #Stocks");
  EXPECT_EQ(Cells(4, 53, 58), "      ");
}

TEST_F(ScreenLists, QuickTourTakesTheFirstEntry) {
  UseStocks(10);
  ctx_.tour.active = true;
  // In the tour a plain key takes the first entry without Enter.
  Keys("x");
  EXPECT_EQ(SelectStock(), 1);
  Keys("d");
  EXPECT_THROW(SelectStock(), EndProgram);
}

TEST_F(ScreenLists, EmptyListChoosesNothing) {
  UseStocks(0);
  Keys("{Enter}");
  EXPECT_EQ(SelectStock(), 0);
  EXPECT_EQ(ListPageCount(0), 0);
  // 54 entries still fit on one page and the 55th opens another; an empty list has no page at all.
  EXPECT_EQ(ListPageCount(54), 1);
  EXPECT_EQ(ListPageCount(55), 2);
}

}  // namespace
}  // namespace vt
