/*
 * Checks how CSV text becomes rows, numbers and dates, using strings in memory rather than files.
 * The table tests cover quoting, blank lines, line numbers and the wording of errors, since a
 * message has to lead the user to the right line. The number test pairs a short list of accepted
 * and refused spellings with a large random comparison against std::from_chars.
 */
#include "tools/dataload/csv_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

namespace vt::dataload {
namespace {

TEST(DataloadCsv, QuotedFieldsBlankLinesAndCrLf) {
  CsvTable t;
  // The byte order mark must not become part of the first header name, and headers match trimmed
  // and in either case. Blank lines give no row but still count: header 1, blank 2, IBM 3, KO 4.
  // The last row has no line end and is still read.
  ASSERT_TRUE(
      ParseCsv("\xEF\xBB\xBFTicker, Name ,Industry\r\n\r\nIBM,\"Intl, \"\"Big\"\" Blue\",10\r\n"
               "KO , Coca-Cola,20",
               "stocks.csv", t));
  EXPECT_EQ(t.Column("TICKER"), 0);
  EXPECT_EQ(t.Column("name"), 1);
  EXPECT_EQ(t.Column("missing"), -1);
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[0].line, 3);
  EXPECT_EQ(t.rows[0].fields[1], "Intl, \"Big\" Blue");
  EXPECT_EQ(t.rows[1].line, 4);
  EXPECT_EQ(t.rows[1].fields[0], "KO");

  // Rows of empty fields are blank lines; blanks inside quotes go too; a UTF-16 file is refused.
  ASSERT_TRUE(ParseCsv("a,b\n,\n\" 1 \",\"\"\n , \"\" \n", "x.csv", t));
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_EQ(t.rows[0].line, 3);
  EXPECT_EQ(t.rows[0].fields[0], "1");
  // The length is given because the text holds a NUL, at which a view made from a plain pointer
  // would stop. The literal is split so that the letter a is not read as one more hex digit of
  // \xFE.
  const Status utf16 = ParseCsv(std::string_view("\xFF\xFE"
                                                 "a\0",
                                                 4),
                                "u.csv", t);
  ASSERT_FALSE(utf16);
  EXPECT_EQ(utf16.message(), "u.csv: the file is UTF-16 text: save it as UTF-8");
}

TEST(DataloadCsv, ErrorsNameTheLine) {
  CsvTable t;
  Status s = ParseCsv("a,b\n1,\"open\n", "x.csv", t);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.message(), "x.csv:2: a quoted field is not closed");
  // Text of blank lines alone has no header row and is refused.
  EXPECT_FALSE(ParseCsv("\n\n", "empty.csv", t));
}

TEST(DataloadCsv, NumbersAndDates) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } numbers[] = {{"12", true, 12},  {"-0.5", true, -0.5}, {"+2", true, 2},     {"1e3", true, 1000},
                 {"", false, 0},    {"1,5", false, 0},    {"abc", false, 0},   {"inf", false, 0},
                 {"nan", false, 0}, {"++1", false, 0},    {"1.2.3", false, 0}, {"-", false, 0},
                 {"1.", true, 1},   {"-0", true, 0},      {"12.5x", false, 0}};
  for (const Case& c : numbers) {
    double v = 0;
    EXPECT_EQ(ParseNumber(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
  // Plain decimals are read by a fast path that must give exactly the double from_chars gives.
  std::mt19937_64 random(234);
  for (int i = 0; i < 200000; ++i) {
    // Lengths of 1 to 17 digits reach past 2^53 (16 digits), above which not every whole number
    // fits a double and rounding starts to matter.
    const int digits = 1 + static_cast<int>(random() % 17);
    std::string text = (random() % 4 == 0) ? "-" : "";
    for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
    // The number of digits after the point: 12345 with 2 becomes 123.45. The values 0 and digits
    // leave a whole number. Counting from the end keeps a minus sign from shifting the point.
    const int point = static_cast<int>(random() % (digits + 1));
    if (point > 0 && point < digits)
      text.insert(text.size() - static_cast<std::size_t>(point), ".");
    double expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    double v = 0;
    ASSERT_TRUE(ParseNumber(text, v)) << text;
    // Comparing bits also tells -0 from 0, which == treats as equal.
    ASSERT_EQ(std::bit_cast<uint64_t>(v), std::bit_cast<uint64_t>(expected)) << text;
  }
  int day = 0;
  EXPECT_TRUE(ParseIsoDate("1988-09-30", day));
  EXPECT_TRUE(ParseIsoDate("2000-02-29", day));
  // 1900 was not a leap year although 2000 was; the others break the ranges, the two-digit
  // padding, the four-digit year or the dashes.
  for (const char* bad :
       {"1900-02-29", "1988-13-01", "1988-9-30", "88-09-30", "1988-09-31", "1988/09/30"}) {
    EXPECT_FALSE(ParseIsoDate(bad, day)) << bad;
  }
}

}  // namespace
}  // namespace vt::dataload
