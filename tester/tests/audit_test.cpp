// The rule kinds and the weekly loop worked out step by step in their plainest form (a figure of 0
// is not started, rings are shifted value by value, every value is fetched afresh) and compared
// with the engine bit for bit: a check on the engine's faster paths, which must agree with it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tester/tests/engine_harness.h"

namespace vt {
namespace {

// before and now tell whether the value stood above its point in the two weeks. Equal counts as
// not above, so a fall that only reaches the point is already a downward cross.
bool Crossed(int sense, bool before, bool now) {
  if (sense == 1) return now && !before;
  if (sense == 2) return before && !now;
  return false;
}
// orEqual matters to sense 2 alone: at x = point sense 1 fails either way, and sense 2 holds only
// with orEqual.
bool Compare(int sense, float x, float point, bool orEqual) {
  if (sense == 1) return x > point;
  if (sense == 2) return orEqual ? x <= point : x < point;
  return false;
}

// One weekly rule of stock 1, evaluated every week.
struct PlainRule {
  const MarketDatabase& db;
  Rule r;
  bool ring;
  FetchState f;
  // 0 stands for not started. The test's values are positive, so a started average sum or extreme
  // is not 0; a variability sum that comes to 0 is just built again.
  float sum = 0, firstSum = 0, variability = 0, high = 0, low = 0;
  std::vector<float> highRing, lowRing;  // [0] scratch, [1] newest .. [N] oldest

  PlainRule(const MarketDatabase& d, const Rule& rule, bool withRing)
      : db(d), r(rule), ring(withRing), highRing(rule.length + 1u), lowRing(rule.length + 1u) {}

  float v(int w) {
    FetchStockWeek(db, f, w, 1, r.object, r.variable);
    return f.table[r.object][r.variable];
  }
  float Units(int w) { return ToDisplayUnits(f, v(w), ObjectOf(r), VariableOf(r)); }
  // Brings the window sum s up to week w and returns the average. With n = 4 and w = 10 a first
  // call adds weeks 7 to 10; a later one takes off week 6 and adds week 10, which is right only if
  // s stands at week 9. The order of the additions matters, since results are compared bit for
  // bit.
  float Average(float& s, int n, int w) {
    const float x0 = v(w);
    if (s == 0) {
      for (int k = w - n + 1; k <= w - 1; ++k) s += v(k);
    } else {
      s = s - v(w - n);
    }
    s = s + x0;
    return s / static_cast<float>(n);
  }
  // Brings the extreme h of the n weeks up to w, week by week like Average. While the value
  // leaving the window is not the extreme, only the newest value can change it; otherwise the
  // window is gone through again.
  float Extreme(float& h, std::vector<float>& R, bool highest, int w) {
    const int n = r.length;
    const auto pick = [&](float a, float b) { return highest ? std::max(a, b) : std::min(a, b); };
    const float start = highest ? -99999.0f : 100000000.0f;
    const float x0 = v(w);
    if (!ring) {
      if (h == 0 || v(w - n) == h) {
        h = start;
        for (int k = w - n + 1; k <= w - 1; ++k) h = pick(h, v(k));
      }
      return h = pick(h, x0);
    }
    if (h == 0) {
      h = start;
      int k = n;
      // Fills the ring from its old end: with n = 6 and w = 10, week 5 goes to R[6] and week 9 to
      // R[2], leaving R[1] for week 10.
      for (int week = w - n + 1; week <= w - 1; ++week, --k) h = pick(h, R[k] = v(week));
      h = pick(h, x0);
      R[1] = x0;
      return h;
    }
    // Asked before the shift, while R[n] still holds the value of week w − n that is about to drop
    // out.
    const bool recompute = R[n] == h;
    // From the scratch element the newest value moves into R[1] with the shift, so a recomputation
    // takes it in there; without one it is compared separately below.
    R[0] = x0;
    if (recompute) h = start;
    for (int k = n; k >= 1; --k) {
      R[k] = R[k - 1];
      if (recompute) h = pick(h, R[k]);
    }
    if (!recompute) h = pick(h, x0);
    return h;
  }
  // Column 2 less column 3 of the object's table row, which the fetch of variable 4 is relied on
  // to fill for the same week.
  float Range(int w) {
    FetchStockWeek(db, f, w, 1, r.object, 4);
    return f.table[r.object][2] - f.table[r.object][3];
  }

  // Works out the rule for week W. The running figures move on by one week at a call, so the weeks
  // must come one after another with none left out or repeated.
  bool Holds(int W) {
    const int n = r.length;
    switch (r.kind) {
      case 171:
      case 172: {
        const float point = PointOf(v(W - n), r.value);
        return Compare(r.sense, v(W), point, true);
      }
      case 173:
      case 174: {
        const float base = v(W - n);
        if (base < 0) return false;
        const float point = PointOf(base, r.value);
        // Both weeks are held against the one point taken from week W − n; the base does not move
        // back for the earlier week.
        const bool before = v(W - 1) > point;
        return Crossed(r.sense, before, v(W) > point);
      }
      case 181:
      case 182: {
        const float point = PointOf(Average(sum, n, W), r.value);
        return Compare(r.sense, v(W), point, false);
      }
      case 72:
      case 183:
      case 184: {
        // Once started, sum still stands at week W − 1 here and gives that week's average; it must
        // be read before the next call moves it to W. Each week is compared with its own average.
        const float previous = sum == 0 ? Average(sum, n, W - 1) : sum / static_cast<float>(n);
        const bool before = v(W - 1) > (r.kind == 72 ? previous : PointOf(previous, r.value));
        const float average = Average(sum, n, W);
        return Crossed(r.sense, before,
                       v(W) > (r.kind == 72 ? average : PointOf(average, r.value)));
      }
      case 73: {  // firstSum (length) is secondAverageSums, sum (length2) is averageSums
        float a1 = firstSum / static_cast<float>(n);
        float a2 = sum / static_cast<float>(r.length2);
        if (sum == 0) {
          a1 = Average(firstSum, n, W - 1);
          a2 = Average(sum, r.length2, W - 1);
        }
        const bool before = a1 > a2;
        a1 = Average(firstSum, n, W);
        a2 = Average(sum, r.length2, W);
        return Crossed(r.sense, before, a1 > a2);
      }
      case 91:
      case 191:
      case 192:
      case 193:
      case 194: {
        const bool highest = r.highLow == 1;
        // The window ends at W − 1, so that week W can break out of it: with week W inside, no
        // value could lie above the highest.
        const float h =
            highest ? Extreme(high, highRing, true, W - 1) : Extreme(low, lowRing, false, W - 1);
        if (r.kind == 91) return highest ? v(W) > h : v(W) < h;
        const float point = PointOf(h, r.value);
        if (r.kind <= 192) return Compare(r.sense, v(W), point, true);
        const bool before = v(W - 1) > point;
        return Crossed(r.sense, before, v(W) > point);
      }
      case 121: {
        const float h = Extreme(high, highRing, true, W);
        // The high and the low both take in week W. With a high of 250 and a value of 12 the point
        // is 250 − 30 = 220: a low of 225 holds, one of 215 does not.
        const float point = h - std::fabs(h) * r.value * 0.01f;
        return Extreme(low, lowRing, false, W) >= point;
      }
      case 122: {
        const bool price = r.object < 6 && r.variable == 4;
        const auto change = [&](int w) { return std::fabs(v(w) - v(w - 1)); };
        if (variability == 0) {
          for (int w = W - n + 1; w <= W; ++w) variability += price ? Range(w) : change(w);
        } else if (price) {
          variability = variability - Range(W - n);
          variability = variability + Range(W);
        } else {
          // The change that drops out is that of week W − n, so this reaches back to week W − n −
          // 1, one week further than the first sum does.
          variability = variability - std::fabs(v(W - n - 1) - v(W - n));
          variability = variability + std::fabs(v(W - 1) - v(W));
        }
        const float x = v(W);
        if (x <= 0) return false;  // the engine's choice at 0
        // The average variability of a week as a percent of the current value: a sum of 25 over 5
        // weeks at x = 250 gives 25 / 1250 × 100 = 2.
        const float percent = variability / (static_cast<float>(n) * x) * 100.0f;
        return Compare(r.sense, percent, r.value, false);
      }
      case 142: {
        // Set far out so that the value of week W − n passes; the n steps after it must each go
        // strictly in the rule's direction.
        float previous = r.sense == 1 ? -9999.0f : 9999999.0f;
        float first = 0;
        for (int w = W - n; w <= W; ++w) {
          const float x = v(w);
          if (r.sense == 1 ? !(x > previous) : !(x < previous)) return false;
          if (w == W - n) first = x;
          previous = x;
        }
        return std::fabs(PercentChange(previous, first)) <= std::fabs(r.value);  // from the first
      }
      case 201:
      case 202:
        return Compare(r.sense, Units(W), r.value, false);
      case 203:
      case 204: {
        const bool before = Units(W - 1) > r.value;
        return Crossed(r.sense, before, Units(W) > r.value);
      }
      default:
        return false;
    }
  }
};

TEST(TesterAudit, RuleKindsAgreeWithTheirStepByStepWorking) {
  struct Kind {
    int kind, length, length2;
    float value;
    int sense, highLow;
  } kinds[] = {
      {171, 4, 0, -3, 2, 0}, {172, 5, 0, 2, 1, 0},  {173, 3, 0, 2, 1, 0},   {174, 3, 0, -2, 2, 0},
      {181, 6, 0, 1, 1, 0},  {182, 6, 0, -1, 2, 0}, {183, 5, 0, 1, 1, 0},   {184, 7, 0, -1, 2, 0},
      {72, 4, 0, 0, 1, 0},   {72, 4, 0, 0, 2, 0},   {73, 3, 8, 0, 1, 0},    {73, 5, 2, 0, 2, 0},
      {91, 6, 0, 0, 0, 1},   {91, 6, 0, 0, 0, 2},   {191, 5, 0, -2, 1, 1},  {192, 5, 0, 2, 2, 2},
      {193, 4, 0, 1, 1, 1},  {194, 4, 0, -1, 2, 2}, {121, 5, 0, 12, 0, 1},  {122, 5, 0, 2, 1, 0},
      {122, 5, 0, 3, 2, 0},  {142, 2, 0, 30, 1, 0}, {142, 2, 0, -30, 2, 0}, {201, 0, 0, 25, 1, 0},
      {202, 0, 0, 25, 2, 0}, {203, 0, 0, 25, 1, 0}, {204, 0, 0, 25, 2, 0},
  };
  struct Source {
    int object, variable;
  } sources[] = {{1, 4}, {1, 1}, {1, 2}, {1, 3}, {1, 5}, {1, 10},
                 {2, 4}, {3, 4}, {4, 4}, {5, 1}, {10, 4}};
  constexpr int kWeeks = 150;
  // A budget of 0 leaves the engine without ring buffers, so the window rules are checked on both
  // of their paths.
  for (std::size_t ringBudget : {std::size_t{1} << 20, std::size_t{0}}) {
    for (const Kind& k : kinds) {
      for (const Source& src : sources) {
        // Random prices with a split at week 71; every value is positive.
        FixtureDatabase fx = MakeFixtureDatabase(1, kWeeks, 1);
        uint32_t x = 777u + static_cast<uint32_t>(k.kind * 31 + src.object * 7 + src.variable);
        for (int w = 1; w <= kWeeks; ++w) {
          x = x * 1103515245u + 12345u;
          WeeklyRecord& wk = fx.Weekly(w, 1);
          wk.close = static_cast<int16_t>(200 + (x >> 16) % 60);
          wk.high = static_cast<int16_t>(wk.close + (x >> 8) % 5);
          wk.low = static_cast<int16_t>(wk.close - (x >> 4) % 4);
          wk.volume = static_cast<int16_t>(1 + (x >> 12) % 30);
          wk.dividendPaid = static_cast<int16_t>(1 + (x >> 11) % 5);
          wk.annualDividend = static_cast<int16_t>(10 + (x >> 20) % 9);
          wk.splitDivisor = static_cast<int16_t>(w > 70 ? 20 : 10);
          fx.GroupAverage(w, 1).close = static_cast<int16_t>(500 + (x >> 18) % 40);
          fx.Calendar(w).marketClose = static_cast<int16_t>(300 + (x >> 19) % 30);
          fx.Calendar(w).sp500 = 200.0f + static_cast<float>((x >> 17) % 50);
        }
        Rule r = WithHighLow(MakeRule(k.kind, k.length, k.value, k.sense, src.object, src.variable),
                             k.highLow);
        r.length2 = static_cast<int16_t>(k.length2);
        if (k.kind >= 201 && src.object == 1 && (src.variable == 1 || src.variable == 10))
          r.value = 3;
        EngineHarness h(fx, MakeStoredSystem({{}, {r}}), 1, PlainAccount(), ringBudget);
        PlainRule plain(h.db, r, h.rule(0).ringIndex != 0);
        for (int w = h.e.frame.firstTradingWeek; w <= kWeeks; ++w) {
          // Both sides carry figures from week to week, so each must be evaluated exactly once for
          // every week, in order.
          ASSERT_EQ(h.Eval(0, w), plain.Holds(w))
              << "kind " << k.kind << ", object " << src.object << ", variable " << src.variable
              << (ringBudget > 0 ? ", with ring" : ", ringless") << ", week " << w;
        }
      }
    }
  }
}

// The weekly loop for rules that keep no running figure: classes, trades, valuation and the
// week's close, with every account figure.
struct PlainLoop {
  // Shares are negative for a short. The cost basis is the signed cash flow of the opening: −5012
  // for a purchase of 5000 at a commission of 12, +4988 for a short sale. peak and extreme are 0
  // until their exit rule first looks at the position.
  struct Position {
    int shares = 0;
    float costBasis = 0;
    int lastTradeWeek = 0;
    float peak = 0, extreme = 0;
  };
  const MarketDatabase& db;
  const SystemRules& sys;
  AccountSettings a;
  int firstTradingWeek;
  FetchState f;
  std::vector<Position> pos;
  std::vector<bool> lastOutcome;
  bool settled[5] = {};
  float commission, earn, pay;
  float cash, longValue = 0, shortValue = 0, shortProceeds = 0, netStock = 0, balance, invested;
  float netProfit = 0, closedProfit = 0, weekDividends = 0, dividends = 0, earned = 0, paid = 0;
  float highest = 0, lowest, maxCash, minCash, maxStock = 0, minStock = 0;
  int highestWeek, lowestWeek, maxCashWeek, minCashWeek, maxStockWeek, minStockWeek;
  float units = 0, borrowed = 0, equivalent;
  float lastNetProfit = 0;
  int lastOpenWeek = 0;
  std::vector<TransactionRecord> trades;

  PlainLoop(const MarketDatabase& d, const SystemRules& s, const AccountSettings& settings, int ftw)
      : db(d),
        sys(s),
        a(settings),
        firstTradingWeek(ftw),
        pos(d.stockCount + 1u),
        lastOutcome(s.rules.size()),
        commission(std::nearbyint(settings.commission)),
        earn(1 + settings.cashRate / 52),
        pay(1 + settings.borrowRate / 52) {
    // The highest balance is left at 0, unlike the lowest, so the first close with a positive
    // balance sets it.
    cash = balance = invested = lowest = maxCash = minCash = equivalent = settings.initialBalance;
    highestWeek = lowestWeek = maxCashWeek = minCashWeek = maxStockWeek = minStockWeek = ftw;
  }
  float v(int w, int p, int object, int variable) {
    FetchStockWeek(db, f, w, p, object, variable);
    return f.table[object][variable];
  }
  // Returns a copy, since the next fetch reuses f.weekly: callers keep this week's record while
  // they read the trade week's.
  WeeklyRecord Weekly(int w, int p) {
    FetchStockWeek(db, f, w, p, 1, 4);
    return f.weekly;
  }
  // The signed cash flow of closing position p at week W. Shares are first brought to that week's
  // divisor: 50 traded at 10 are 100 at 20. At a price of 50 and a commission of 12 a long gives
  // +4988 and a short −5012.
  float Liquidation(int p, int W) {
    const WeeklyRecord now = Weekly(W, p);
    const float price = now.close * 10.0f / now.splitDivisor;
    const float da = Weekly(pos[p].lastTradeWeek, p).splitDivisor;
    const float n = std::nearbyint(static_cast<float>(pos[p].shares) * now.splitDivisor / da);
    return -(commission + -n * price);
  }
  bool Holds(const TestRule& t, int p, int W) {
    const Rule& r = t.stored;
    Position& ps = pos[p];
    switch (r.kind) {
      case 171:
      case 172:
        return Compare(r.sense, v(W, p, r.object, r.variable),
                       PointOf(v(W - r.length, p, r.object, r.variable), r.value), true);
      case 201: {
        const float x = v(W, p, r.object, r.variable);
        return ToDisplayUnits(f, x, ObjectOf(r), VariableOf(r)) > r.value;
      }
      case 44:
        return static_cast<float>(W - ps.lastTradeWeek) > r.value;
      case 51: {
        const float profit = ps.costBasis + Liquidation(p, W);
        return r.sense == 2 ? r.value >= profit : r.value <= profit;
      }
      case 52: {
        const float change = PercentChange(v(W, p, 1, 4), v(ps.lastTradeWeek, p, 1, 4));
        // A negative value is a loss limit and a positive one a profit target; a value of 0 never
        // holds.
        return (r.value < 0 && r.value >= change) || (r.value > 0 && r.value <= change);
      }
      case 131: {
        const float proceeds = Liquidation(p, W);
        // The trail starts from what the position cost, so a stop of −300 can hold before any
        // gain, once the proceeds are 300 below the cost.
        if (ps.peak == 0) ps.peak = -ps.costBasis;
        ps.peak = std::max(ps.peak, proceeds);
        return r.value >= proceeds - ps.peak;
      }
      case 132: {
        if (ps.extreme == 0) ps.extreme = v(ps.lastTradeWeek, p, 1, 4);
        const float c = v(W, p, 1, 4);
        const bool sell = t.action == kSell;
        // A long trails its highest close and a short its lowest; the cover rule at 6 holds once
        // the close is 6% or more above that low.
        ps.extreme = sell ? std::max(ps.extreme, c) : std::min(ps.extreme, c);
        const float change = PercentChange(c, ps.extreme);
        return sell ? r.value >= change : r.value <= change;
      }
      default:
        return false;
    }
  }
  bool ClassHolds(int c, int p, int w) {
    // Without running figures a disabled class is skipped at once.
    if (c == kBuy || c == kSellShort) {
      if (pos[p].shares != 0) return false;
      // The cash may fall short of the target by less than 1000: with a target of 4900, cash of
      // 4000 goes on and Trade holds a purchase to it, while 3900 is refused.
      if (a.borrowMode == kBorrowNone && cash - a.targetInvestment <= -1000) return false;
      // Twice the cash plus the net stock has to cover the target: cash of −1000 with stock of
      // 5000 leaves 3000, too little for 4900.
      if (a.borrowMode == kBorrowMargin && 2 * cash - a.targetInvestment + netStock < 0)
        return false;
    } else if (c == kSell ? pos[p].shares <= 0 : pos[p].shares >= 0) {
      return false;
    }
    const RuleClass& rc = sys.classes[c];
    if (rc.count == 0) return false;
    bool allNormal = true, anySuper = false, hasNormal = false;
    for (int i = rc.first; i < rc.first + rc.count; ++i) {
      const TestRule& r = sys.rules[static_cast<std::size_t>(i)];
      bool outcome = lastOutcome[static_cast<std::size_t>(i)];
      // A market-wide rule gives the same outcome for each stock, so after the class's first pass
      // of the week the kept one is used.
      if (!(settled[c] && r.marketWide)) {
        outcome = Holds(r, p, w - r.stored.lag);
        lastOutcome[static_cast<std::size_t>(i)] = outcome;
      }
      if (i == rc.first + rc.count - 1 && r.marketWide) settled[c] = true;
      if (r.stored.isSuper == 0) {
        hasNormal = true;
        allNormal = allNormal && outcome;
      } else {
        anySuper = anySuper || outcome;
      }
    }
    // One super rule is enough; normal rules must all hold. hasNormal keeps a class of super rules
    // alone, where allNormal stays true, from holding when none of them does.
    return anySuper || (hasNormal && allNormal);
  }
  void Trade(int c, int p, int w) {
    const WeeklyRecord now = Weekly(w, p);
    const float price = now.close * 10.0f / now.splitDivisor;
    Position& ps = pos[p];
    TransactionRecord t;
    float value = 0, flow = 0, profit = 0;
    int n = 0;
    const bool closing = c == kSell || c == kCoverShort;
    if (c == kBuy || c == kSellShort) {
      const float basis = c == kBuy && a.borrowMode == kBorrowNone
                              ? std::min(a.targetInvestment, cash)
                              : a.targetInvestment;
      const float shares = std::nearbyint(basis / price);
      // At exactly 75 a buy goes on to the rounding, 0.75 to one lot of 100, while a short sale
      // stays at 50.
      const bool small = c == kBuy ? shares < 75 : shares <= 75;
      n = small ? 50 : static_cast<int>(std::nearbyint(shares / 100) * 100);
      value = c == kBuy ? n * price : -n * price;
      ps.shares += c == kBuy ? n : -n;
      // value is positive for shares coming in and negative for shares going out, so one formula
      // serves all four trades: a purchase of 5000 gives −5012, a sale +4988.
      flow = -(commission + value);
      ps.costBasis = ps.costBasis + flow;
      // The proceeds of a short sale stay out of the cash, which is why the cover adds only the
      // profit to it.
      if (c == kBuy) cash = cash + flow;
    } else {
      const float da = Weekly(ps.lastTradeWeek, p).splitDivisor;
      const int held = c == kSell ? ps.shares : -ps.shares;
      n = static_cast<int>(std::nearbyint(static_cast<float>(held) * now.splitDivisor / da));
      value = c == kSell ? -n * price : n * price;
      flow = -(commission + value);
      profit = ps.costBasis + flow;
      cash = cash + (c == kSell ? flow : profit);
      t.amountInvested = std::fabs(ps.costBasis);
      lastOpenWeek = ps.lastTradeWeek;
      lastNetProfit = profit;
      closedProfit = closedProfit + profit;
      ps = Position{};
    }
    ps.lastTradeWeek = w;
    // flow and value cancel but for the commission, so a trade lowers the balance by just that.
    balance = balance + flow + value;
    netStock = netStock + value;
    t.week = static_cast<int16_t>(w);
    t.stockPosition = static_cast<int16_t>(p);
    t.action = static_cast<int16_t>(c);
    t.shares = static_cast<int16_t>(n);
    t.price = price;
    // An opening trade carries the profit of the last closed trade, and likewise its open week.
    t.netProfit = closing ? profit : lastNetProfit;
    t.balance = balance;
    t.openWeek = static_cast<int16_t>(lastOpenWeek);
    t.commission = commission;
    trades.push_back(t);
  }
  void Value(int p, int w) {
    const Position& ps = pos[p];
    if (ps.shares == 0) return;
    const WeeklyRecord now = Weekly(w, p);
    const float da = Weekly(ps.lastTradeWeek, p).splitDivisor;
    // No dividend is counted in the week of the trade. A short has negative shares, so it pays:
    // −50 × 20 / 10 × 0.1 = −10.
    if (ps.lastTradeWeek != w)
      weekDividends += ps.shares * static_cast<float>(now.dividendPaid) / da * 0.1f;
    // The stored close is already split-adjusted, so the divisor of the trade week is used: 50 /
    // 10 × 10 × 100 stays 5000 when this week's divisor doubles.
    const float worth = ps.shares / da * 10 * now.close;
    if (ps.shares > 0) {
      longValue += worth;
    } else {
      shortValue += worth;
      shortProceeds += ps.costBasis;
    }
  }
  void CloseWeek(int w) {
    const float S = db.Calendar(w).sp500;
    const float d500 = db.Calendar(w).sp500Dividend;
    netStock = longValue + shortValue;
    // Interest comes before the week's dividends and new money, which therefore bear none until
    // the next close.
    if (cash > 0) {
      cash = cash * earn;
      earned += (earn - 1) * cash;
    } else {
      cash = cash * pay;
      paid += (pay - 1) * cash;
    }
    cash = cash + weekDividends + a.weeklyInvestment;
    invested += a.weeklyInvestment;
    // The proceeds of open shorts are added because they are not in the cash, and the short value
    // is negative: 4988 − 4500 adds 488.
    balance = cash + shortProceeds + longValue + shortValue;
    netProfit = balance - invested;
    if (w == firstTradingWeek) units = a.initialBalance / S;
    if (balance < lowest) lowest = balance, lowestWeek = w;
    if (balance > highest) highest = balance, highestWeek = w;
    if (netStock < minStock) minStock = netStock, minStockWeek = w;
    if (netStock > maxStock) maxStock = netStock, maxStockWeek = w;
    if (cash > maxCash) maxCash = cash, maxCashWeek = w;
    if (cash < minCash) {
      if (cash < 0) {
        // Only debt beyond the former minimum, or beyond 0, is new: from −1000 to −3000 adds 2000.
        // The same sum buys index units. minCash must still hold the old figure here.
        const float e = std::fabs(cash - std::min(0.0f, minCash));
        borrowed += e;
        units += e / S;
      }
      minCash = cash, minCashWeek = w;
    }
    // Dividends are put back into units, also on those just bought with borrowed money; the week's
    // new money comes after and earns none yet.
    units += units * d500 * 0.001f / S;
    units += a.weeklyInvestment / S;
    equivalent = S * units - borrowed;
    dividends += weekDividends;
    longValue = shortValue = weekDividends = shortProceeds = 0;
  }
  void Run(int firstWeek, int lastWeek) {
    for (int w = std::max(firstWeek, firstTradingWeek); w <= lastWeek; ++w) {
      for (bool& s : settled) s = false;
      // The stocks share one cash account, so an earlier position's trade can decide whether a
      // later one is made, and the order must match the engine's.
      for (int p = 1; p <= db.stockCount; ++p) {
        for (int c = kBuy; c <= kCoverShort; ++c) {
          if (ClassHolds(c, p, w)) {
            Trade(c, p, w);
            // At most one trade per position and week: a position closed here is not opened again
            // before the next week.
            break;
          }
        }
        Value(p, w);
      }
      CloseWeek(w);
    }
  }
};

// Stricter than ==: 0 and −0 differ, and two NaNs with the same bits agree.
bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(TesterAudit, WeeklyLoopAndAccountAgreeWithTheirStepByStepWorking) {
  constexpr int kStocks = 12;
  constexpr int kWeeks = 160;
  // BUY: a rise over 3 weeks and (lagged 3 weeks) over 2, and the S&P 500 above 190 (market-wide,
  // the class's last rule). SELL: profit 12%, trailing stop $300, or held over 9 weeks. SELL
  // SHORT: a fall over 2 weeks with the S&P 500 rule. COVER SHORT: trailing stop 6%, profit
  // $250, or held over 7 weeks.
  Rule lagged = MakeRule(171, 2, 0, 1);
  lagged.lag = 3;
  const Rule marketWide = MakeRule(201, 0, 190, 1, 6, 4);
  const StoredSystem stored =
      MakeStoredSystem({{},
                        {MakeRule(171, 3, 2, 1), lagged, marketWide},
                        {Super(MakeRule(52, 0, 12, 1)), Super(MakeRule(131, 0, -300, 2)),
                         Super(MakeRule(44, 0, 9, 0))},
                        {MakeRule(172, 2, -3, 2), marketWide},
                        {Super(MakeRule(132, 0, 6, 2)), Super(MakeRule(51, 0, 250, 1)),
                         Super(MakeRule(44, 0, 7, 0))}});
  for (int universe : {0, 1, 2}) {  // all stocks; a list in the working table; in the working file
    for (int borrowMode : {kBorrowNone, kBorrowUnlimited, kBorrowMargin}) {
      for (uint32_t seed : {1u, 2u, 3u}) {
        // Random walks with a 2-for-1 split and dividends; S&P 500 with dividends.
        FixtureDatabase fx = MakeFixtureDatabase(kStocks, kWeeks, 3);
        uint32_t x = seed * 7919u;
        const auto next = [&] { return (x = x * 1103515245u + 12345u) >> 8; };
        for (int s = 1; s <= kStocks; ++s) {
          int close = 100 + static_cast<int>(next() % 900);
          const int split = 20 + static_cast<int>(next() % 200);
          for (int w = 1; w <= kWeeks; ++w) {
            // Steps of −30 to 30, held at 30 or more so that the low, 3 below, stays positive.
            close = std::clamp(close + static_cast<int>(next() % 61) - 30, 30, 3000);
            WeeklyRecord& r = fx.Weekly(w, s);
            r.close = static_cast<int16_t>(close);
            r.high = static_cast<int16_t>(close + 3);
            r.low = static_cast<int16_t>(close - 3);
            r.dividendPaid = static_cast<int16_t>(next() % 7 == 0 ? next() % 30 : 0);
            r.splitDivisor = static_cast<int16_t>(w >= split ? 20 : 10);
          }
        }
        for (int w = 1; w <= kWeeks; ++w) {
          fx.Calendar(w).sp500 = 150.0f + static_cast<float>(next() % 1000) * 0.1f;
          fx.Calendar(w).sp500Dividend = static_cast<int16_t>(next() % 50);
        }
        AccountSettings a = PlainAccount();
        a.borrowMode = static_cast<int16_t>(borrowMode);
        a.initialBalance = 20000;
        a.targetInvestment = 4000.0f + static_cast<float>(seed) * 900.0f;
        a.weeklyInvestment = seed == 2 ? 100.0f : 0.0f;
        a.commission = 12.5f;  // 12 a trade
        a.borrowRate = 0.09f;
        a.cashRate = 0.05f;

        TemporaryDirectory dir;
        const MarketDatabase db = OpenFixture(fx, dir);
        SystemRules system = MakeSystemRules(stored, 1);
        TestPlan plan;
        plan.system = &system;
        plan.firstWeek = 5;
        plan.lastWeek = kWeeks;
        plan.account = a;
        if (universe != 0) {
          plan.universeMode = 1;
          // The list names every stock in order, so position p is stock p in all three universes
          // and the same plain working serves them.
          for (int s = 1; s <= kStocks; ++s) plan.testStocks.push_back(static_cast<int16_t>(s));
          plan.directory = dir.Path();
          plan.workingTableBudget = universe == 1 ? std::size_t{1} << 30 : 0;
        }
        NullObserver observer;
        MemorySink sink;
        TestOutcome outcome;
        ASSERT_TRUE(RunBackTest(db, plan, observer, sink, outcome).ok());
        PlainLoop plain(db, system, a, outcome.prepared.firstTradingWeek);
        plain.Run(plan.firstWeek, kWeeks);

        const std::string what = "universe " + std::to_string(universe) + ", borrowing mode " +
                                 std::to_string(borrowMode) + ", seed " + std::to_string(seed);
        // Guards against agreement on a run in which almost nothing happens.
        ASSERT_GT(plain.trades.size(), 50u) << what;
        ASSERT_EQ(sink.transactions.size(), plain.trades.size()) << what;
        for (std::size_t i = 0; i < plain.trades.size(); ++i) {
          const TransactionRecord& got = sink.transactions[i];
          const TransactionRecord& want = plain.trades[i];
          ASSERT_TRUE(got.week == want.week && got.stockPosition == want.stockPosition &&
                      got.action == want.action && got.shares == want.shares &&
                      SameBits(got.price, want.price) && SameBits(got.netProfit, want.netProfit) &&
                      SameBits(got.amountInvested, want.amountInvested) &&
                      SameBits(got.balance, want.balance) && got.openWeek == want.openWeek &&
                      SameBits(got.commission, want.commission))
              << what << ", trade " << i << " in week " << want.week;
        }
        const TestSummaryRecord& s = outcome.summary;
        const struct {
          const char* name;
          float got, want;
        } figures[] = {
            {"finalCash", s.finalCash, plain.cash},
            {"finalBalance", s.finalBalance, plain.balance},
            {"netProfit", s.netProfit, plain.netProfit},
            {"closedProfit", s.closedProfit, plain.closedProfit},
            {"cashInvested", s.cashInvested, plain.invested},
            {"finalStockValue", s.finalStockValue, plain.netStock},
            {"sp500Balance", s.sp500Balance, plain.equivalent},
            {"interestEarned", s.interestEarned, plain.earned},
            {"interestPaid", s.interestPaid, plain.paid},
            {"dividendsReceived", s.dividendsReceived, plain.dividends},
            {"highestBalance", s.highestBalance, plain.highest},
            {"lowestBalance", s.lowestBalance, plain.lowest},
            {"minimumCash", s.minimumCash, plain.minCash},
            {"maximumCash", s.maximumCash, plain.maxCash},
            {"maximumStock", s.maximumStock, plain.maxStock},
            {"minimumStock", s.minimumStock, plain.minStock},
        };
        for (const auto& fig : figures)
          EXPECT_TRUE(SameBits(fig.got, fig.want)) << what << ": " << fig.name;
        EXPECT_EQ(s.highestBalanceWeek, plain.highestWeek) << what;
        EXPECT_EQ(s.lowestBalanceWeek, plain.lowestWeek) << what;
        EXPECT_EQ(s.minimumCashWeek, plain.minCashWeek) << what;
        EXPECT_EQ(s.maximumCashWeek, plain.maxCashWeek) << what;
        EXPECT_EQ(s.maximumStockWeek, plain.maxStockWeek) << what;
        EXPECT_EQ(s.minimumStockWeek, plain.minStockWeek) << what;
        EXPECT_EQ(s.testedAccount, a) << what;  // the commission as entered
      }
    }
  }
}

}  // namespace
}  // namespace vt
