/*
 * Pairs the opening and closing transactions of each tested position in two passes. The first
 * walks the transactions in their given order, which must put an opening before its close, and
 * keeps a map of the trips still open. The second gives the trips left open a closing side as of
 * the last week, taken from the open positions of the summaries.
 */
#include "exports/round_trips.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "analysis/numbers.h"

namespace vt {

std::vector<RoundTrip> BuildRoundTrips(const std::vector<TransactionRecord>& transactions,
                                       const ReportSummaries& summaries, int lastWeek) {
  std::vector<RoundTrip> trips;
  // Holds indexes and not pointers, because trips may move its elements as it grows.
  std::map<int, std::size_t> openByPosition;  // position → its trip still open
  for (std::size_t n = 0; n < transactions.size(); ++n) {
    const TransactionRecord& t = transactions[n];
    const auto action = static_cast<TradeAction>(t.action);
    if (IsOpening(action)) {
      RoundTrip trip;
      trip.position = t.stockPosition;
      trip.stock = summaries.universe.StockAt(t.stockPosition);
      trip.side = SideOf(action);
      trip.open = true;
      trip.openRecord = static_cast<int>(n) + 1;
      trip.openWeek = t.week;
      trip.openShares = t.shares;
      trip.openPrice = Single(t.price);
      trip.commission = static_cast<double>(t.commission);
      // Must come before push_back, while size() is still the index the new trip will get.
      openByPosition[t.stockPosition] = trips.size();
      trips.push_back(trip);
      continue;
    }
    const auto found = openByPosition.find(t.stockPosition);
    if (found == openByPosition.end()) continue;  // a close without its opening: not a trip
    RoundTrip& trip = trips[found->second];
    // Erased so that the position can open again later as a new trip.
    openByPosition.erase(found);
    trip.open = false;
    trip.closeRecord = static_cast<int>(n) + 1;
    trip.closeWeek = t.week;
    trip.closeShares = t.shares;
    trip.closePrice = Single(t.price);
    trip.commission += static_cast<double>(t.commission);
    trip.netProfit = static_cast<double>(t.netProfit);
    trip.invested = static_cast<double>(t.amountInvested);
    // With nothing invested percentProfit stays empty, which avoids a division by zero.
    if (trip.invested != 0) trip.percentProfit = 100.0 * trip.netProfit / trip.invested;
    trip.weeksHeld = t.week - t.openWeek;
  }
  // The positions still open, valued by the statistics pass.
  for (const OpenPosition& p : summaries.openPositions) {
    auto trip = std::find_if(trips.begin(), trips.end(),
                             [&](const RoundTrip& r) { return r.openRecord == p.openRecord; });
    if (trip == trips.end() || !trip->open) continue;
    trip->closeWeek = lastWeek;
    trip->closeShares = static_cast<int>(std::lround(std::fabs(p.currentShares)));
    trip->closePrice = AsTradedPrice(p.currentPrice);
    trip->netProfit = p.unrealised;
    trip->invested = std::fabs(p.openCost);
    // A gain of 190 on a cost of 2010 gives 9.4527 %; the absolute value keeps the sign that of
    // the profit.
    if (p.openCost != 0) trip->percentProfit = 100.0 * p.unrealised / std::fabs(p.openCost);
    trip->weeksHeld = lastWeek - trip->openWeek;
  }
  return trips;
}

}  // namespace vt
