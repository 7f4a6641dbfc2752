/*
 * Formats the figures of the summary pages and adds each as one line to the caller's PageWriter,
 * which keeps the row, so the order of the calls is the order of the lines on the page. The
 * overloads for tallies only pick the fields and pass them to the version with plain figures, so
 * the layout of each kind of line is set in one place.
 */
#include "reports/summary_lines.h"

#include "text/number_text.h"

namespace vt {

namespace {

// Thirteen characters wide: from column 67 an amount ends at column 79, the last of the report
// area.
constexpr const char* kMoney = "$$#######,.##";
// The two leading blanks bring this picture to the same thirteen characters, so its decimal point
// stands under that of kMoney.
constexpr const char* kAverage = "  $$######.##";
constexpr const char* kPercent = " #####.#%";
constexpr const char* kCount = "(####)";

}  // namespace

void CountMoneyLine(PageWriter& w, const std::string& label, double count, Money money) {
  w.Line()
      .At(2, label)
      .At(kCountColumn, FormatPicture(count, kCount))
      .At(kValueColumn, FormatPicture(money.Dollars(), kMoney));
}
void CountMoneyLine(PageWriter& w, const std::string& label, const Tally& t) {
  CountMoneyLine(w, label, t.count, t.netProfit);
}
void CountMoneyLine(PageWriter& w, const std::string& label, const PeriodTally& t) {
  CountMoneyLine(w, label, t.count, t.netProfit);
}

// The percentage is printed as given; a fraction must be multiplied by 100 before the call.
void PercentAverageLine(PageWriter& w, const std::string& label, double percent, double average) {
  w.Line()
      .At(2, label)
      .At(kCountColumn, FormatPicture(percent, kPercent))
      .At(kValueColumn, FormatPicture(average, kAverage));
}
void PercentAverageLine(PageWriter& w, const std::string& label, const Tally& t) {
  PercentAverageLine(w, label, t.percentProfit, t.averageProfit);
}
void PercentAverageLine(PageWriter& w, const std::string& label, const PeriodTally& t) {
  PercentAverageLine(w, label, t.percentProfit, t.averageProfit);
}

void MoneyLine(PageWriter& w, const std::string& label, Money money) {
  w.Line().At(2, label).At(kValueColumn, FormatPicture(money.Dollars(), kMoney));
}

void PercentLine(PageWriter& w, const std::string& label, double percent) {
  w.Line().At(2, label).At(kValueColumn, FormatPicture(percent, kPercent));
}

// The date has the twelve columns from 55 to 66 before the amount begins.
void DateMoneyLine(PageWriter& w, const std::string& label, const std::string& date, Money money) {
  w.Line()
      .At(2, label)
      .At(kCountColumn, date)
      .At(kValueColumn, FormatPicture(money.Dollars(), kMoney));
}

// This picture has no decimals and ends one column before the other amounts.
void InvestedLine(PageWriter& w, Money invested) {
  w.Line()
      .At(2, "Amount Invested (in Stocks)")
      .At(kValueColumn, FormatPicture(invested.Dollars(), "$$#########,"));
}

// These percentages and averages have fields of their own in the tally, so they are passed singly
// and not through the Tally overload.
void ProfitableAndLosingLines(PageWriter& w, const std::string& tradeWord, const Tally& t) {
  PercentAverageLine(w, "Average Profit per Profitable " + tradeWord, t.percentProfitable,
                     t.averageProfitable);
  PercentAverageLine(w, "Average Loss per Losing " + tradeWord, t.percentLoss, t.averageLoss);
}

// The counts follow the nine characters of the percentage, so they run into the value column and
// no second figure fits on this line.
void TradesProfitableLine(PageWriter& w, const Tally& t) {
  w.Line()
      .At(2, "Percent of Trades Profitable")
      .At(kCountColumn, FormatPicture(t.percentOfTradesProfitable, kPercent) + " (" +
                            NumberText(t.profitableCount) + "/" + NumberText(t.count) + ")");
}

void BeatIndexLine(PageWriter& w, const Tally& t) {
  PercentLine(w, "Percent Transactions that Beat S&P 500", t.percentBeatIndex);
}

}  // namespace vt
