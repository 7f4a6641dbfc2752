// The lines of the summary pages: a label at column 2 and up to two figures, a count or
// percentage in the count column and an amount in the value column, in the report pictures.
#pragma once

#include <string>

#include "reports/report_page.h"
#include "results/summaries.h"

namespace vt {

inline constexpr int kCountColumn = 55;
inline constexpr int kValueColumn = 67;

// Count in the count column, net profit in the value column.
void CountMoneyLine(PageWriter& w, const std::string& label, double count, Money money);
void CountMoneyLine(PageWriter& w, const std::string& label, const Tally& t);
void CountMoneyLine(PageWriter& w, const std::string& label, const PeriodTally& t);
// Percent profit in the count column, average profit in the value column.
void PercentAverageLine(PageWriter& w, const std::string& label, double percent, double average);
void PercentAverageLine(PageWriter& w, const std::string& label, const Tally& t);
void PercentAverageLine(PageWriter& w, const std::string& label, const PeriodTally& t);
// One figure in the value column.
void MoneyLine(PageWriter& w, const std::string& label, Money money);
void PercentLine(PageWriter& w, const std::string& label, double percent);
void DateMoneyLine(PageWriter& w, const std::string& label, const std::string& date, Money money);
// "Amount Invested (in Stocks)" in whole dollars.
void InvestedLine(PageWriter& w, Money invested);
// The averages of the profitable and of the losing trades ("Average Profit per Profitable
// Transaction", "Average Loss per Losing Transaction").
void ProfitableAndLosingLines(PageWriter& w, const std::string& tradeWord, const Tally& t);
// "Percent of Trades Profitable" with the counts, and "Percent Transactions that Beat S&P 500".
void TradesProfitableLine(PageWriter& w, const Tally& t);
void BeatIndexLine(PageWriter& w, const Tally& t);

}  // namespace vt
