/*
 * Pairs the transactions of a test into trips in one forward pass, then values those left open. An
 * opening appends a trip and notes its index under the tested position; the next closing of that
 * position completes it. The second pass finds open trips by record number and fills them from the
 * summaries. The transactions must therefore be in time order and the summaries made from the same
 * list.
 */
#include "exports/round_trips.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "analysis/numbers.h"

namespace vt {

namespace {

// 100 × profit / invested from the cents; none when nothing was invested.
std::optional<double> PercentOf(Money profit, Money invested) {
  // The fixture's DELT short earns 80 on 0 invested and so has no percentage.
  if (invested.cents == 0) return std::nullopt;
  return 100.0 * static_cast<double>(profit.cents) / static_cast<double>(invested.cents);
}

}  // namespace

std::vector<RoundTrip> BuildRoundTrips(const std::vector<TransactionRecord>& transactions,
                                       const ReportSummaries& summaries, int lastWeek) {
  std::vector<RoundTrip> trips;
  // Holds indexes, not pointers, because trips may move its elements as it grows.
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
      trip.commission = StoredMoney(t.commission);
      openByPosition[t.stockPosition] = trips.size();
      trips.push_back(trip);
      continue;
    }
    const auto found = openByPosition.find(t.stockPosition);
    if (found == openByPosition.end()) continue;  // a close without its opening: not a trip
    RoundTrip& trip = trips[found->second];
    // Frees the position for a later trip, as when CHAR closes in week 6 and opens again in week
    // 15.
    openByPosition.erase(found);
    trip.open = false;
    trip.closeRecord = static_cast<int>(n) + 1;
    trip.closeWeek = t.week;
    trip.closeShares = t.shares;
    trip.closePrice = Single(t.price);
    trip.commission += StoredMoney(t.commission);
    trip.netProfit = StoredMoney(t.netProfit);
    trip.invested = StoredMoney(t.amountInvested);
    trip.percentProfit = PercentOf(trip.netProfit, trip.invested);
    trip.weeksHeld = t.week - t.openWeek;
  }
  // The positions still open, valued by the statistics pass.
  for (const OpenPosition& p : summaries.openPositions) {
    auto trip = std::find_if(trips.begin(), trips.end(),
                             [&](const RoundTrip& r) { return r.openRecord == p.openRecord; });
    // Trips already closed keep their realised figures.
    if (trip == trips.end() || !trip->open) continue;
    trip->closeWeek = lastWeek;
    // The sign is dropped and the count rounded to whole shares; after a split it can differ from
    // openShares, as with DELT's 100 that became 200.
    trip->closeShares = static_cast<int>(std::lround(std::fabs(p.currentShares)));
    trip->closePrice = AsTradedPrice(p.currentPrice);
    trip->netProfit = p.unrealised;
    trip->invested = Abs(p.openCost);
    trip->percentProfit = PercentOf(trip->netProfit, trip->invested);
    trip->weeksHeld = lastWeek - trip->openWeek;
  }
  return trips;
}

}  // namespace vt
