// The results of the last test: reptin.vtd (summary), reptin2.vtd (one record per trade),
// reptin3.vtd (the tested stock list) and reptin4.vtd (the weekly account series).
#pragma once

#include <cstdint>

#include "data/bytes.h"
#include "data/settings_records.h"

namespace vt {

struct TestSummaryRecord {
  static constexpr std::size_t kSize = 133;
  int16_t systemNumber = 0;
  AccountSettings testedAccount;
  int16_t universeMode = 0;  // 0 every database stock, 1 the stocks of reptin3.vtd
  int16_t firstWeek = 0;
  int16_t lastWeek = 0;
  float closedProfit = 0;
  float netProfit = 0;
  float finalCash = 0;
  float cashInvested = 0;
  float initialBalance = 0;
  float finalBalance = 0;
  float sp500Balance = 0;
  float finalStockValue = 0;
  float highestBalance = 0;
  int16_t highestBalanceWeek = 0;
  float lowestBalance = 0;
  int16_t lowestBalanceWeek = 0;
  float minimumCash = 0;
  int16_t minimumCashWeek = 0;
  float maximumCash = 0;
  int16_t maximumCashWeek = 0;
  float maximumStock = 0;
  int16_t maximumStockWeek = 0;
  float minimumStock = 0;
  int16_t minimumStockWeek = 0;
  float interestEarned = 0;
  float interestPaid = 0;
  float dividendsReceived = 0;

  static TestSummaryRecord Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  bool operator==(const TestSummaryRecord&) const = default;
};

struct TransactionRecord {
  static constexpr std::size_t kSize = 30;
  int16_t week = 0;
  int16_t stockPosition = 0;
  int16_t action = 0;  // 1 BUY, 2 SELL, 3 SELL SHORT, 4 COVER SHORT
  int16_t shares = 0;
  float price = 0;
  float netProfit = 0;
  float amountInvested = 0;
  float balance = 0;
  int16_t openWeek = 0;
  float commission = 0;

  static TransactionRecord Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  bool operator==(const TransactionRecord&) const = default;
};

struct TestStockRecord {
  static constexpr std::size_t kSize = 2;
  int16_t stockNumber = 0;

  static TestStockRecord Decode(const uint8_t* p) { return {GetInt16(p)}; }
  void Encode(uint8_t* p) const { PutInt16(p, stockNumber); }
  bool operator==(const TestStockRecord&) const = default;
};

// One week of the account as it stood at the week's close: a row per trading week, after a first
// row for the week before the first trading week that holds the starting point. longValue is the
// market value of the long positions, shortValue that of the short positions as a negative
// number; the proceeds held for the shorts are the rest of the balance:
// totalBalance = cash + longValue + shortValue + proceeds. cashAdded is the money paid into the
// account at the week's close (the weekly investment; the initial balance in the first row).
struct WeeklyAccountRecord {
  static constexpr std::size_t kSize = 28;
  int16_t week = 0;
  float totalBalance = 0;
  float sp500Equivalent = 0;
  float cash = 0;
  float longValue = 0;
  float shortValue = 0;
  float cashAdded = 0;
  int16_t openPositions = 0;

  static WeeklyAccountRecord Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  bool operator==(const WeeklyAccountRecord&) const = default;
};

}  // namespace vt
