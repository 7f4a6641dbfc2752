/*
 * Turns one week's entry signals into trades in ranked order. While the stocks are tested, exits
 * trade at once and each entry signal is stored in the engine's choice state with the figure it
 * ranks by. Once every stock has been tested, the stored signals are sorted and opened one by one
 * against the position limits and the account, and only then are the open positions valued.
 * Gathering relies on the choosing flag being set; without it the class loop trades entries
 * directly.
 */
#include "tester/candidate_choice.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "tester/account.h"
#include "tester/engine_state.h"
#include "tester/evaluate_rule.h"
#include "tester/observer.h"

namespace vt {

namespace {

// A well-mixed 64-bit number of its input (splitmix64).
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The account's limit on a new position now (as the entry classes find it).
AccountLimit LimitNow(const Book& b) {
  // With no borrowing, a target of 5,000 is refused at a cash of 4,000 and allowed at 4,001. On
  // margin, cash 2,000 and net stock 1,000 give 4,000 − 5,000 + 1,000 = 0, which still passes.
  const AccountSettings& st = b.terms.settings;
  const AccountState& a = b.account;
  if (st.borrowMode == kBorrowNone && a.cash - st.targetInvestment <= -1000.0f) {
    return AccountLimit::kOutOfCash;
  }
  if (st.borrowMode == kBorrowMargin && 2.0f * a.cash - st.targetInvestment + a.netStockValue < 0) {
    return AccountLimit::kNotEnoughMargin;
  }
  return AccountLimit::kNone;
}

void Tell(EventOutlets& out, AccountLimit limit) {
  // The last limit told is shared with the class conditions' own notices, so a repeat is
  // suppressed whichever of the two told it first.
  if (!out.observerFollowsStocks || (out.limitTold && out.limit == limit)) return;
  out.limit = limit;
  out.limitTold = true;
  if (out.observer) out.observer->OnAccountLimit(limit);
}

// Takes the week's candidates in ranked order while the slots and the cash allow.
void TakeCandidates(EngineState& e, int week) {
  ChoiceState& c = e.choice;
  if (c.candidates.empty()) return;
  Book& book = e.book;
  const PositionLimits& limits = book.terms.limits;
  int longs = 0;
  int shorts = 0;
  // Counted after the week's exits have traded, so a slot freed this week can be filled this week.
  for (int p = 1; p <= e.frame.positionCount; ++p) {
    longs += book.positions[p].shares > 0 ? 1 : 0;
    shorts += book.positions[p].shares < 0 ? 1 : 0;
  }
  const std::vector<int16_t>& listedTo = e.market.view->listedTo;
  for (const std::size_t i : RankedOrder(c.candidates, book.terms.ranking.lowestFirst)) {
    const EntryCandidate& k = c.candidates[i];
    const bool buy = k.actionClass == kBuy;
    // A limit of 0 means no limit. A full side passes over only its own signals: with maxLong 6
    // and 6 longs held, a SELL SHORT further down can still be taken, hence continue and not
    // break.
    if ((limits.maxPositions > 0 && longs + shorts >= limits.maxPositions) ||
        (buy && limits.maxLong > 0 && longs >= limits.maxLong) ||
        (!buy && limits.maxShort > 0 && shorts >= limits.maxShort)) {
      ++book.skipped.forSlots;
      continue;
    }
    // Read afresh for each candidate, because the trades before it may have changed the account.
    const AccountLimit limit = LimitNow(book);
    Tell(e.events, limit);
    if (limit != AccountLimit::kNone) {
      ++book.skipped.forCash;
      continue;
    }
    // The price was found tradable when the signal was gathered; an order sized to nothing is
    // counted by the trade.
    if (!(buy ? OpenLong(book, e.market, k.position, week)
              : OpenShort(book, e.market, k.position, week))) {
      continue;
    }
    // The exit rules count holding weeks from this week and take the opening price from it.
    book.positions[k.position].lastTradeWeek = week;
    RecordTransaction(book, e.events, k.position, week, k.actionClass);
    (buy ? longs : shorts) += 1;
    // A stock at its last listed week is closed again at once, as without the choice.
    if (!listedTo.empty() && week == listedTo[static_cast<std::size_t>(k.position)] &&
        CloseDelisted(e, k.position, week)) {
      (buy ? longs : shorts) -= 1;
    }
  }
  c.candidates.clear();
}

}  // namespace

std::vector<std::size_t> RankedOrder(const std::vector<EntryCandidate>& candidates,
                                     bool lowestFirst) {
  std::vector<std::size_t> order(candidates.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // A key that sorts the best first: buys before shorts, then the figure, NaN last.
  const auto before = [&](std::size_t a, std::size_t b) {
    const EntryCandidate& x = candidates[a];
    const EntryCandidate& y = candidates[b];
    const bool xBuy = x.actionClass == kBuy;
    const bool yBuy = y.actionClass == kBuy;
    if (xBuy != yBuy) return xBuy;
    const bool xNumber = !std::isnan(x.figure);
    const bool yNumber = !std::isnan(y.figure);
    if (xNumber != yNumber) return xNumber;
    if (!xNumber) return false;
    // With lowestFirst false, buys of 5, NaN and 9 and shorts of 7 and 2 come out as 9, 5, NaN, 2,
    // 7.
    const bool highFirst = xBuy != lowestFirst;
    return highFirst ? x.figure > y.figure : x.figure < y.figure;
  };
  std::stable_sort(order.begin(), order.end(), before);
  return order;
}

double RankFigure(EngineState& e, const CandidateChoice& choice, int p, int week) {
  switch (choice.rankBy) {
    case RankBy::kListOrder:
      return 0;
    case RankBy::kRandom: {
      // The figure depends on seed, week and position alone, so a rerun ranks alike whatever order
      // the stocks are tested in.
      const uint64_t key = (static_cast<uint64_t>(choice.seed) << 40) ^
                           (static_cast<uint64_t>(static_cast<uint32_t>(week)) << 20) ^
                           static_cast<uint64_t>(static_cast<uint32_t>(p));
      // The shift leaves 53 bits, which a double holds exactly.
      return static_cast<double>(Mix(key) >> 11);
    }
    case RankBy::kVariable:
      break;
  }
  const auto units = [&](int w) {
    return ToDisplayUnits(e.market.fetch,
                          FetchValueWithRecords(e.market, w, p, choice.object, choice.variable),
                          choice.object, choice.variable);
  };
  const float now = units(week);
  if (choice.changeWeeks == 0) return now;
  return PercentChange(now, units(week - choice.changeWeeks));
}

bool GatherCandidate(EngineState& e, int actionClass, int p, int week) {
  // False lets the class loop go on to the stock's next classes; true ends them, so a stock has at
  // most one candidate a week.
  if (TradePrice(FetchWeekly(e.market, week, p)) <= 0) return false;
  const double figure = RankFigure(e, e.book.terms.ranking, p, week);
  e.choice.candidates.push_back({p, actionClass, figure});
  return true;
}

bool TestWeekChoosing(EngineState& e, int week, TestObserver* eachStock) {
  e.choice.candidates.clear();
  const int n = e.frame.positionCount;
  if (eachStock == nullptr) {
    TestEveryStock(e, week);
  } else {
    for (int p = 1; p <= n; ++p) {
      eachStock->OnStockTested(week, p);
      TestStock(e, p, week);
      // Exits already made this week stay booked, but no candidate is taken and no position is
      // valued.
      if (eachStock->StopRequested()) return false;
    }
  }
  TakeCandidates(e, week);
  // Valuing waits until here so that positions just opened are included.
  for (int p = 1; p <= n; ++p) {
    if (e.book.positions[p].shares != 0) {  // a flat position is worth 0
      ++e.book.openPositions;
      ValuePosition(e.book, e.market, p, week);
    }
  }
  return true;
}

}  // namespace vt
