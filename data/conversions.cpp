/*
 * Turns stored 16-bit integers into display units in single-precision arithmetic. The conversions
 * that divide go through Quotient and so share its zero check; volume and capitalisation only
 * multiply and need none.
 */
#include "data/conversions.h"

namespace vt {

namespace {
float Quotient(float numerator, float denominator) {
  return denominator == 0 ? 0.0f : numerator / denominator;
}
}  // namespace

float AdjustedPrice(int16_t stored, float divisor) {
  // A stored 450 with a divisor of 100 gives 4500 / 100 = 45 dollars.
  return Quotient(static_cast<float>(stored) * 10, divisor);
}

float TradedPrice(const WeeklyRecord& week) {
  return Quotient(static_cast<float>(week.close) * 10, week.splitDivisor);
}

float VolumeThousands(int16_t volume, float divisor) {
  return static_cast<float>(volume) * 0.01f * divisor;
}

float DividendPaidDollars(int16_t dividendPaid, float divisor) {
  return Quotient(static_cast<float>(dividendPaid) * 0.1f, divisor);
}

float YieldPercent(int16_t annualDividend, int16_t close) {
  // An annual dividend of 30 and a close of 200 give 600 / 200 = 3 percent.
  return Quotient(20.0f * annualDividend, close);
}

float EarningsPerShareDollars(int16_t earningsPerShare, float divisor) {
  return Quotient(earningsPerShare, divisor);
}

float PriceEarnings(float adjustedClose, float earningsPerShareDollars) {
  return Quotient(adjustedClose, earningsPerShareDollars);
}

float MarketPriceEarnings(int16_t marketClose, int16_t marketEarningsPerShare) {
  return Quotient(10.0f * marketClose, marketEarningsPerShare);
}

float CapitalisationMillions(int16_t sharesOutstanding, int16_t close) {
  // The product is formed in 32 bits, which hold any product of two int16 values.
  return static_cast<float>(static_cast<int32_t>(sharesOutstanding) * close) * 0.01f;
}

float GroupDivisor(const MarketDatabase& db, int group) {
  return db.GroupAverage(db.weekCount, group).divisor;
}

}  // namespace vt
