// Every record type: random bytes decode and encode back to the same bytes (reserved bytes and
// text included), and chosen fields sit at their offsets.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "data/market_records.h"
#include "data/result_records.h"
#include "data/settings_records.h"
#include "data/system_records.h"

namespace vt {
namespace {

// Hides the record type behind a plain function pointer, so that one loop can test records of
// different types. The vector passed to roundTrip must hold at least size bytes, since Decode gets
// only a pointer.
struct Codec {
  const char* name;
  std::size_t size;
  std::vector<uint8_t> (*roundTrip)(const std::vector<uint8_t>&);
};

template <class R>
std::vector<uint8_t> RoundTrip(const std::vector<uint8_t>& in) {
  const R record = R::Decode(in.data());
  // The output starts as 0xEE, not zero, so a byte that Encode leaves unwritten differs from the
  // input. A random input byte can equal 0xEE by chance, but hardly in every one of the many
  // trials.
  std::vector<uint8_t> out(R::kSize, 0xEE);
  record.Encode(out.data());
  return out;
}

template <class R>
Codec CodecOf(const char* name) {
  // Taking the address instantiates RoundTrip for this record type.
  return {name, R::kSize, &RoundTrip<R>};
}

// The order matters: the test below pairs each entry with an expected size by position, so a new
// type needs its size at the same place there.
const Codec kCodecs[] = {
    CodecOf<StockRecord>("StockRecord"),
    CodecOf<WeeklyRecord>("WeeklyRecord"),
    CodecOf<QuarterlyRecord>("QuarterlyRecord"),
    CodecOf<CalendarRecord>("CalendarRecord"),
    CodecOf<IndustryRecord>("IndustryRecord"),
    CodecOf<IndustryAverageRecord>("IndustryAverageRecord"),
    CodecOf<StockWeekRecord>("StockWeekRecord"),
    CodecOf<ConfigRecord>("ConfigRecord"),
    CodecOf<AccountSettings>("AccountSettings"),
    CodecOf<TradingSystem>("TradingSystem"),
    CodecOf<Rule>("Rule"),
    CodecOf<TestSummaryRecord>("TestSummaryRecord"),
    CodecOf<TransactionRecord>("TransactionRecord"),
    CodecOf<TestStockRecord>("TestStockRecord"),
    CodecOf<WeeklyAccountRecord>("WeeklyAccountRecord"),
};

TEST(DataRecordCodecs, RandomBytesRoundTripExactly) {
  // The sizes are written out as numbers instead of taken from kSize, so a changed record length
  // fails here even when Decode and Encode still agree with each other.
  const std::size_t sizes[] = {57, 14, 14, 43, 36, 16, 36, 73, 45, 68, 196, 133, 30, 2, 28};
  // The fixed seed produces the same bytes on every run, so a failing trial can be repeated.
  std::mt19937 random(20240229);
  for (std::size_t i = 0; i < std::size(kCodecs); ++i) {
    const Codec& c = kCodecs[i];
    EXPECT_EQ(c.size, sizes[i]) << c.name;
    for (int trial = 0; trial < 200; ++trial) {
      std::vector<uint8_t> bytes(c.size);
      for (auto& b : bytes) b = static_cast<uint8_t>(random());
      // Bytes of 0xFF test that a NaN keeps its exact bits. The comparison is made on bytes,
      // because decoded NaN values would compare unequal even to themselves.
      if (trial == 0) std::fill(bytes.begin(), bytes.end(), 0xFF);  // NaN singles, -1 integers
      ASSERT_EQ(c.roundTrip(bytes), bytes) << c.name << " trial " << trial;
    }
  }
}

// A field read from a known offset. Each check writes a marker at the offset of a zeroed
// record and expects the decoded field to hold it.
struct FieldAt {
  const char* what;
  std::size_t size;
  std::size_t offset;
  // True writes the marker as a four-byte single, false as a two-byte integer.
  bool single;
  // double holds each 16-bit integer and each single exactly, so one return type serves both kinds
  // without rounding.
  std::function<double(const uint8_t*)> field;
};

TEST(DataRecordCodecs, FieldsSitAtTheirOffsets) {
  // Several offsets are odd, such as 51 and 11, so the records are packed without alignment gaps.
  // Nested records keep their inner layout: cashRate is at 41 in AccountSettings and at 43 inside
  // the test summary, where the tested account therefore starts at 2.
  const FieldAt checks[] = {
      {"StockRecord.priceDivisor", 57, 51, true,
       [](auto p) { return StockRecord::Decode(p).priceDivisor; }},
      {"StockRecord.industryIndex", 57, 55, false,
       [](auto p) { return StockRecord::Decode(p).industryIndex; }},
      {"WeeklyRecord.close", 14, 6, false, [](auto p) { return WeeklyRecord::Decode(p).close; }},
      {"WeeklyRecord.splitDivisor", 14, 10, false,
       [](auto p) { return WeeklyRecord::Decode(p).splitDivisor; }},
      {"QuarterlyRecord.splitDivisor", 14, 12, false,
       [](auto p) { return QuarterlyRecord::Decode(p).splitDivisor; }},
      {"CalendarRecord.sp500", 43, 11, true,
       [](auto p) { return CalendarRecord::Decode(p).sp500; }},
      {"CalendarRecord.djUtilities", 43, 23, true,
       [](auto p) { return CalendarRecord::Decode(p).djUtilities; }},
      {"CalendarRecord.marketShares", 43, 41, false,
       [](auto p) { return CalendarRecord::Decode(p).marketShares; }},
      {"IndustryRecord.memberCount100", 36, 34, false,
       [](auto p) { return IndustryRecord::Decode(p).memberCount100; }},
      {"IndustryAverageRecord.divisor", 16, 12, false,
       [](auto p) { return IndustryAverageRecord::Decode(p).divisor; }},
      {"StockWeekRecord.group.close", 36, 20, false,
       [](auto p) { return StockWeekRecord::Decode(p).group.close; }},
      {"StockWeekRecord.earningsPerShare", 36, 32, false,
       [](auto p) { return StockWeekRecord::Decode(p).earningsPerShare; }},
      {"ConfigRecord.headingBg", 73, 42, false,
       [](auto p) { return ConfigRecord::Decode(p).headingBg; }},
      {"ConfigRecord.tourOffered", 73, 71, false,
       [](auto p) { return ConfigRecord::Decode(p).tourOffered; }},
      {"AccountSettings.borrowMode", 45, 35, false,
       [](auto p) { return AccountSettings::Decode(p).borrowMode; }},
      {"AccountSettings.cashRate", 45, 41, true,
       [](auto p) { return AccountSettings::Decode(p).cashRate; }},
      {"TradingSystem.ruleCount[4]", 68, 46, false,
       [](auto p) { return TradingSystem::Decode(p).ruleCount[4]; }},
      {"TradingSystem.variabilityCount", 68, 66, false,
       [](auto p) { return TradingSystem::Decode(p).variabilityCount; }},
      {"Rule.value", 196, 168, true, [](auto p) { return Rule::Decode(p).value; }},
      {"Rule.lowSlot", 196, 184, false, [](auto p) { return Rule::Decode(p).lowSlot; }},
      {"Rule.lag", 196, 192, false, [](auto p) { return Rule::Decode(p).lag; }},
      {"TestSummaryRecord.testedAccount.cashRate", 133, 43, true,
       [](auto p) { return TestSummaryRecord::Decode(p).testedAccount.cashRate; }},
      {"TestSummaryRecord.universeMode", 133, 47, false,
       [](auto p) { return TestSummaryRecord::Decode(p).universeMode; }},
      {"TestSummaryRecord.highestBalanceWeek", 133, 89, false,
       [](auto p) { return TestSummaryRecord::Decode(p).highestBalanceWeek; }},
      {"TestSummaryRecord.dividendsReceived", 133, 129, true,
       [](auto p) { return TestSummaryRecord::Decode(p).dividendsReceived; }},
      {"TransactionRecord.openWeek", 30, 24, false,
       [](auto p) { return TransactionRecord::Decode(p).openWeek; }},
      {"TransactionRecord.commission", 30, 26, true,
       [](auto p) { return TransactionRecord::Decode(p).commission; }},
      {"WeeklyAccountRecord.sp500Equivalent", 28, 6, true,
       [](auto p) { return WeeklyAccountRecord::Decode(p).sp500Equivalent; }},
      {"WeeklyAccountRecord.cashAdded", 28, 22, true,
       [](auto p) { return WeeklyAccountRecord::Decode(p).cashAdded; }},
      {"WeeklyAccountRecord.openPositions", 28, 26, false,
       [](auto p) { return WeeklyAccountRecord::Decode(p).openPositions; }},
  };
  for (const FieldAt& c : checks) {
    // All other bytes are zero, so a field read from a shifted place mixes in zeros and does not
    // match the marker.
    std::vector<uint8_t> bytes(c.size, 0);
    if (c.single) {
      // -1234.5 has an exact binary form, so plain equality holds after widening to double.
      PutSingle(bytes.data() + c.offset, -1234.5f);
      EXPECT_EQ(c.field(bytes.data()), -1234.5) << c.what;
    } else {
      // -12345 is 0xCFC7; its two bytes differ, so a swapped byte order is caught, and the sign is
      // tested as well.
      PutInt16(bytes.data() + c.offset, -12345);
      EXPECT_EQ(c.field(bytes.data()), -12345) << c.what;
    }
  }
}

TEST(DataRecordCodecs, TextFieldsArePaddedAndCut) {
  TradingSystem s;
  s.title.Assign("A SHORT TITLE");
  // The title is 40 characters wide: 13 of text and 27 spaces of padding.
  EXPECT_EQ(s.title.Raw(), "A SHORT TITLE" + std::string(27, ' '));
  s.title.Assign(std::string(45, 'X'));
  EXPECT_EQ(s.title.Raw(), std::string(40, 'X'));
  uint8_t bytes[TradingSystem::kSize];
  s.Encode(bytes);
  // The last title byte is filled and the next one is still zero, so the cut text neither adds a
  // terminator inside the field nor spills into what follows it.
  EXPECT_EQ(bytes[39], 'X');
  EXPECT_EQ(bytes[40], 0);
}

}  // namespace
}  // namespace vt
