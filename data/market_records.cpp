/*
 * Converts the database's fixed-length records between their stored bytes and structs, one field
 * at a time at fixed byte offsets. Each Decode has an Encode that mirrors it, so an offset changed
 * in one must change in the other. Neither takes a length: the caller must supply a pointer to
 * kSize bytes, as the loader does by checking file lengths and record numbers first. Values pass
 * through unjudged; range and finiteness checks run later, on the decoded records.
 */
#include "data/market_records.h"

namespace vt {

// Each codec ends with a check that its last field closes the record exactly.

StockRecord StockRecord::Decode(const uint8_t* p) {
  StockRecord r;
  r.ticker.Read(p + 0);
  r.companyName.Read(p + 5);
  // The 5-byte ticker and 40-byte name put this integer at odd offset 45, so the fields can't be
  // read by laying the struct over the bytes.
  r.industryCode = GetInt16(p + 45);
  r.reserved.Read(p + 47);
  r.priceDivisor = GetSingle(p + 51);
  r.industryIndex = GetInt16(p + 55);
  static_assert(55 + 2 == kSize);
  return r;
}
void StockRecord::Encode(uint8_t* p) const {
  ticker.Write(p + 0);
  companyName.Write(p + 5);
  PutInt16(p + 45, industryCode);
  // The reserved bytes are carried through, so a record decoded and encoded again keeps them.
  reserved.Write(p + 47);
  PutSingle(p + 51, priceDivisor);
  PutInt16(p + 55, industryIndex);
}

WeeklyRecord WeeklyRecord::Decode(const uint8_t* p) {
  WeeklyRecord r;
  // Seven two-byte integers at offsets 0 to 12 make the 14 bytes.
  r.volume = GetInt16(p + 0);
  r.high = GetInt16(p + 2);
  r.low = GetInt16(p + 4);
  r.close = GetInt16(p + 6);
  r.dividendPaid = GetInt16(p + 8);
  r.splitDivisor = GetInt16(p + 10);
  r.annualDividend = GetInt16(p + 12);
  static_assert(12 + 2 == kSize);
  return r;
}
void WeeklyRecord::Encode(uint8_t* p) const {
  PutInt16(p + 0, volume);
  PutInt16(p + 2, high);
  PutInt16(p + 4, low);
  PutInt16(p + 6, close);
  PutInt16(p + 8, dividendPaid);
  PutInt16(p + 10, splitDivisor);
  PutInt16(p + 12, annualDividend);
}

QuarterlyRecord QuarterlyRecord::Decode(const uint8_t* p) {
  QuarterlyRecord r;
  r.sharesOutstanding = GetInt16(p + kSharesOutstandingAt);
  r.earningsPerShare = GetInt16(p + kEarningsPerShareAt);
  r.reserved.Read(p + 4);
  r.splitDivisor = GetInt16(p + kSplitDivisorAt);
  // The offsets of the reserved block are literals, so this ties them to the named ones: 2 + 2 = 4
  // where it starts, 4 + 8 = 12 where the split divisor follows.
  static_assert(kEarningsPerShareAt + 2 == 4 && 4 + 8 == kSplitDivisorAt);
  static_assert(kSplitDivisorAt + 2 == kSize);
  return r;
}
void QuarterlyRecord::Encode(uint8_t* p) const {
  PutInt16(p + kSharesOutstandingAt, sharesOutstanding);
  PutInt16(p + kEarningsPerShareAt, earningsPerShare);
  reserved.Write(p + 4);
  PutInt16(p + kSplitDivisorAt, splitDivisor);
}

CalendarRecord CalendarRecord::Decode(const uint8_t* p) {
  CalendarRecord r;
  r.year.Read(p + 0);
  r.month.Read(p + 2);
  r.monthName.Read(p + 4);
  r.day.Read(p + 7);
  r.reserved.Read(p + 9);
  // The text and reserved fields take 2 + 2 + 3 + 2 + 2 = 11 bytes; four singles then run to 27
  // and eight integers to 43. A NaN or infinity is decoded as it stands, and CheckFiniteSingles
  // rejects it when the database is opened.
  r.sp500 = GetSingle(p + 11);
  r.djIndustrials = GetSingle(p + 15);
  r.djTransports = GetSingle(p + 19);
  r.djUtilities = GetSingle(p + 23);
  r.marketVolume = GetInt16(p + 27);
  r.marketHigh = GetInt16(p + 29);
  r.marketLow = GetInt16(p + 31);
  r.marketClose = GetInt16(p + 33);
  r.sp500Dividend = GetInt16(p + 35);
  r.marketAnnualDividend = GetInt16(p + 37);
  r.marketEarningsPerShare = GetInt16(p + 39);
  r.marketShares = GetInt16(p + 41);
  static_assert(41 + 2 == kSize);
  return r;
}
void CalendarRecord::Encode(uint8_t* p) const {
  year.Write(p + 0);
  month.Write(p + 2);
  monthName.Write(p + 4);
  day.Write(p + 7);
  reserved.Write(p + 9);
  PutSingle(p + 11, sp500);
  PutSingle(p + 15, djIndustrials);
  PutSingle(p + 19, djTransports);
  PutSingle(p + 23, djUtilities);
  PutInt16(p + 27, marketVolume);
  PutInt16(p + 29, marketHigh);
  PutInt16(p + 31, marketLow);
  PutInt16(p + 33, marketClose);
  PutInt16(p + 35, sp500Dividend);
  PutInt16(p + 37, marketAnnualDividend);
  PutInt16(p + 39, marketEarningsPerShare);
  PutInt16(p + 41, marketShares);
}

IndustryRecord IndustryRecord::Decode(const uint8_t* p) {
  IndustryRecord r;
  r.industryCode = GetInt16(p + 0);
  r.name.Read(p + 2);
  // The 30-byte name starts at 2, which puts the two counts at 32 and 34.
  r.memberCount = GetInt16(p + 32);
  r.memberCount100 = GetInt16(p + 34);
  static_assert(34 + 2 == kSize);
  return r;
}
void IndustryRecord::Encode(uint8_t* p) const {
  PutInt16(p + 0, industryCode);
  name.Write(p + 2);
  PutInt16(p + 32, memberCount);
  PutInt16(p + 34, memberCount100);
}

IndustryAverageRecord IndustryAverageRecord::Decode(const uint8_t* p) {
  IndustryAverageRecord r;
  r.volume = GetInt16(p + 0);
  r.high = GetInt16(p + 2);
  r.low = GetInt16(p + 4);
  r.close = GetInt16(p + 6);
  // The layout matches WeeklyRecord only through the close: offset 8 holds earnings here but the
  // dividend paid there, so the two decoders are not interchangeable.
  r.earningsPerShare = GetInt16(p + 8);
  r.sharesOutstanding = GetInt16(p + 10);
  r.divisor = GetInt16(p + 12);
  r.annualDividend = GetInt16(p + 14);
  static_assert(14 + 2 == kSize);
  return r;
}
void IndustryAverageRecord::Encode(uint8_t* p) const {
  PutInt16(p + 0, volume);
  PutInt16(p + 2, high);
  PutInt16(p + 4, low);
  PutInt16(p + 6, close);
  PutInt16(p + 8, earningsPerShare);
  PutInt16(p + 10, sharesOutstanding);
  PutInt16(p + 12, divisor);
  PutInt16(p + 14, annualDividend);
}

ListingSpanRecord ListingSpanRecord::Decode(const uint8_t* p) {
  ListingSpanRecord r;
  // A reversed or out-of-range span decodes without complaint; CheckListingSpans refuses it.
  r.firstWeek = GetInt16(p + 0);
  r.lastWeek = GetInt16(p + 2);
  static_assert(2 + 2 == kSize);
  return r;
}
void ListingSpanRecord::Encode(uint8_t* p) const {
  PutInt16(p + 0, firstWeek);
  PutInt16(p + 2, lastWeek);
}

StockWeekRecord StockWeekRecord::Decode(const uint8_t* p) {
  StockWeekRecord r;
  // The nested records are decoded by their own codecs, so a layout change there carries over to
  // this record.
  r.weekly = WeeklyRecord::Decode(p + kWeeklyAt);
  r.group = IndustryAverageRecord::Decode(p + kGroupAt);
  r.sharesOutstanding = GetInt16(p + kSharesOutstandingAt);
  r.earningsPerShare = GetInt16(p + kEarningsPerShareAt);
  r.splitDivisor = GetInt16(p + kSplitDivisorAt);
  // The header writes the nested sizes as plain 14 and 16; this stops the build if either record's
  // size changes without them.
  static_assert(kWeeklyAt + WeeklyRecord::kSize == kGroupAt &&
                kGroupAt + IndustryAverageRecord::kSize == kSharesOutstandingAt);
  static_assert(kSplitDivisorAt + 2 == kSize);
  return r;
}
void StockWeekRecord::Encode(uint8_t* p) const {
  weekly.Encode(p + kWeeklyAt);
  group.Encode(p + kGroupAt);
  PutInt16(p + kSharesOutstandingAt, sharesOutstanding);
  PutInt16(p + kEarningsPerShareAt, earningsPerShare);
  // This is the quarter's split divisor, stored apart from the week's own one inside the weekly
  // part.
  PutInt16(p + kSplitDivisorAt, splitDivisor);
}

}  // namespace vt
