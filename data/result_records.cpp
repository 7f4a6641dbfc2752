/*
 * Converts the test summary, the trades and the weekly account rows between structs and packed
 * byte records. Each Decode reads its fields at fixed offsets and the matching Encode writes them
 * at the same offsets, so a layout change must be made in both and in kSize. Neither checks a
 * length: the caller supplies at least kSize bytes, as the record templates of RecordFile do with
 * their buffers.
 */
#include "data/result_records.h"

namespace vt {

TestSummaryRecord TestSummaryRecord::Decode(const uint8_t* p) {
  TestSummaryRecord r;
  r.systemNumber = GetInt16(p + 0);
  r.testedAccount = AccountSettings::Decode(p + 2);
  // The nested settings take 45 bytes, so the next field starts at 2 + 45 = 47. If their size
  // changes, this stops the build before the later offsets go wrong.
  static_assert(2 + AccountSettings::kSize == 47);
  r.universeMode = GetInt16(p + 47);
  r.firstWeek = GetInt16(p + 49);
  r.lastWeek = GetInt16(p + 51);
  r.closedProfit = GetSingle(p + 53);
  r.netProfit = GetSingle(p + 57);
  r.finalCash = GetSingle(p + 61);
  r.cashInvested = GetSingle(p + 65);
  r.initialBalance = GetSingle(p + 69);
  r.finalBalance = GetSingle(p + 73);
  r.sp500Balance = GetSingle(p + 77);
  r.finalStockValue = GetSingle(p + 81);
  // From here six value and week pairs follow, each 4 + 2 = 6 bytes: 85, 91, 97, 103, 109, 115,
  // ending at 121. Cash stores its minimum first, stock its maximum first.
  r.highestBalance = GetSingle(p + 85);
  r.highestBalanceWeek = GetInt16(p + 89);
  r.lowestBalance = GetSingle(p + 91);
  r.lowestBalanceWeek = GetInt16(p + 95);
  r.minimumCash = GetSingle(p + 97);
  r.minimumCashWeek = GetInt16(p + 101);
  r.maximumCash = GetSingle(p + 103);
  r.maximumCashWeek = GetInt16(p + 107);
  r.maximumStock = GetSingle(p + 109);
  r.maximumStockWeek = GetInt16(p + 113);
  r.minimumStock = GetSingle(p + 115);
  r.minimumStockWeek = GetInt16(p + 119);
  r.interestEarned = GetSingle(p + 121);
  r.interestPaid = GetSingle(p + 125);
  r.dividendsReceived = GetSingle(p + 129);
  // Ties the end of the last field to the record size, 129 + 4 = 133. It does not catch a wrong
  // offset in the middle.
  static_assert(129 + 4 == kSize);
  return r;
}

// Has no size checks of its own and relies on those in Decode. The fields fill all 133 bytes
// without gaps, so no byte of the buffer keeps old content.
void TestSummaryRecord::Encode(uint8_t* p) const {
  PutInt16(p + 0, systemNumber);
  testedAccount.Encode(p + 2);
  PutInt16(p + 47, universeMode);
  PutInt16(p + 49, firstWeek);
  PutInt16(p + 51, lastWeek);
  PutSingle(p + 53, closedProfit);
  PutSingle(p + 57, netProfit);
  PutSingle(p + 61, finalCash);
  PutSingle(p + 65, cashInvested);
  PutSingle(p + 69, initialBalance);
  PutSingle(p + 73, finalBalance);
  PutSingle(p + 77, sp500Balance);
  PutSingle(p + 81, finalStockValue);
  PutSingle(p + 85, highestBalance);
  PutInt16(p + 89, highestBalanceWeek);
  PutSingle(p + 91, lowestBalance);
  PutInt16(p + 95, lowestBalanceWeek);
  PutSingle(p + 97, minimumCash);
  PutInt16(p + 101, minimumCashWeek);
  PutSingle(p + 103, maximumCash);
  PutInt16(p + 107, maximumCashWeek);
  PutSingle(p + 109, maximumStock);
  PutInt16(p + 113, maximumStockWeek);
  PutSingle(p + 115, minimumStock);
  PutInt16(p + 119, minimumStockWeek);
  PutSingle(p + 121, interestEarned);
  PutSingle(p + 125, interestPaid);
  PutSingle(p + 129, dividendsReceived);
}

// Four 2-byte fields fill bytes 0 to 7 and four floats bytes 8 to 23. The 2-byte openWeek then
// puts commission at 26, not a multiple of 4, so the struct's memory cannot simply be copied to or
// from the file.
TransactionRecord TransactionRecord::Decode(const uint8_t* p) {
  TransactionRecord r;
  r.week = GetInt16(p + 0);
  r.stockPosition = GetInt16(p + 2);
  r.action = GetInt16(p + 4);
  r.shares = GetInt16(p + 6);
  r.price = GetSingle(p + 8);
  r.netProfit = GetSingle(p + 12);
  r.amountInvested = GetSingle(p + 16);
  r.balance = GetSingle(p + 20);
  r.openWeek = GetInt16(p + 24);
  r.commission = GetSingle(p + 26);
  static_assert(26 + 4 == kSize);
  return r;
}

// Covers 26 + 4 = 30 bytes, so in a file of these records trade 3 begins at byte 60.
void TransactionRecord::Encode(uint8_t* p) const {
  PutInt16(p + 0, week);
  PutInt16(p + 2, stockPosition);
  PutInt16(p + 4, action);
  PutInt16(p + 6, shares);
  PutSingle(p + 8, price);
  PutSingle(p + 12, netProfit);
  PutSingle(p + 16, amountInvested);
  PutSingle(p + 20, balance);
  PutInt16(p + 24, openWeek);
  PutSingle(p + 26, commission);
}

// The leading 2-byte week shifts the six floats to offsets 2, 6, 10, 14, 18 and 22, which leaves
// openPositions at 26 and the record end at 28.
WeeklyAccountRecord WeeklyAccountRecord::Decode(const uint8_t* p) {
  WeeklyAccountRecord r;
  r.week = GetInt16(p + 0);
  r.totalBalance = GetSingle(p + 2);
  r.sp500Equivalent = GetSingle(p + 6);
  r.cash = GetSingle(p + 10);
  r.longValue = GetSingle(p + 14);
  r.shortValue = GetSingle(p + 18);
  r.cashAdded = GetSingle(p + 22);
  r.openPositions = GetInt16(p + 26);
  static_assert(26 + 2 == kSize);
  return r;
}

// Writes the balance parts as they stand; the relation between totalBalance, cash and the position
// values is neither computed nor checked here.
void WeeklyAccountRecord::Encode(uint8_t* p) const {
  PutInt16(p + 0, week);
  PutSingle(p + 2, totalBalance);
  PutSingle(p + 6, sp500Equivalent);
  PutSingle(p + 10, cash);
  PutSingle(p + 14, longValue);
  PutSingle(p + 18, shortValue);
  PutSingle(p + 22, cashAdded);
  PutInt16(p + 26, openPositions);
}

}  // namespace vt
