// The results set's manifest: a set changed behind the suite's back is refused naming the member
// that disagrees; results without a manifest read as they always did; the tested system travels
// with the set.
#include "data/results_manifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "data/crc32.h"
#include "data/record_file.h"
#include "data/results_files.h"
#include "data/tests/fixture_database.h"

namespace vt {
namespace {

// Builds a set whose sizes the tests quote: three transactions of 30 bytes make 90, two weeks of
// 28 make 56. mark goes into the summary's system number, so two sets can differ in that one
// member.
TestResultsImage SampleResults(int mark, bool withList) {
  TestSummaryRecord summary;
  summary.systemNumber = static_cast<int16_t>(mark);
  TestResultsImage image{EncodeAll(std::vector<TestSummaryRecord>{summary}),
                         std::vector<uint8_t>(3 * TransactionRecord::kSize, 1), std::nullopt,
                         std::vector<uint8_t>(2 * WeeklyAccountRecord::kSize, 2), std::nullopt};
  if (withList) image.stockList = EncodeTestStockList({4, 2});
  TestedSystemRecords tested;
  tested.system.title.Assign("TESTED AS IT WAS");
  tested.system.ruleCount[1] = 1;
  tested.rules.resize(1);
  tested.rules[0].kind = 183;
  image.testedSystem = EncodeTestedSystem(tested);
  return image;
}

std::vector<uint8_t> Read(const TemporaryDirectory& dir, const char* name) {
  std::vector<uint8_t> bytes;
  // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and so need a void
  // function.
  EXPECT_TRUE(ReadFileBytes(dir.File(name), bytes).ok());
  return bytes;
}

void Write(const TemporaryDirectory& dir, const char* name, const std::vector<uint8_t>& bytes) {
  // A failed ASSERT here leaves only Write(); the calling test runs on.
  ASSERT_TRUE(WriteFileAtomically(dir.File(name), bytes).ok());
}

// The CRC-32 of zip and PNG computed a bit at a time: the yardstick for a long file.
uint32_t BitwiseCrc32(const std::vector<uint8_t>& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    c ^= b;
    // The register moves right, so bits enter lowest first and the polynomial is the bit-reversed
    // one. It is applied just when the bit shifted out is 1.
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  // With no bytes this undoes the starting value and gives 0, the result expected of
  // Crc32(nullptr, 0).
  return c ^ 0xFFFFFFFFu;
}

TEST(ResultsManifest, Crc32IsTheCommonOne) {
  const std::string check = "123456789";
  // The nine digits are the customary check input for CRC algorithms, and this is CRC-32's result
  // for them.
  EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0xCBF43926u);
  EXPECT_EQ(Crc32(nullptr, 0), 0u);
  // A results file of some size, of odd length and starting at an odd address.
  std::vector<uint8_t> file(100'003);
  // The i / 7 term keeps the bytes from repeating every 256, as i * 131 alone would.
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 131 + i / 7);
  const std::vector<uint8_t> tail(file.begin() + 1, file.end());
  EXPECT_EQ(Crc32(file.data(), file.size()), BitwiseCrc32(file));
  EXPECT_EQ(Crc32(file.data() + 1, file.size() - 1), BitwiseCrc32(tail));
}

TEST(ResultsManifest, ASetWrittenWholeReadsBackWithItsTestedSystem) {
  TemporaryDirectory dir;
  ASSERT_TRUE(WriteTestResults(dir.Path(), SampleResults(7, true)).ok());
  TestResults r;
  const Status s = ReadTestResults(dir.Path(), r);
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(r.summary.at(0).systemNumber, 7);
  EXPECT_EQ(r.transactions.size(), 3u);
  EXPECT_EQ(r.stocks.size(), 2u);
  ASSERT_TRUE(r.testedSystem.has_value());
  EXPECT_EQ(r.testedSystem->system.title.Trimmed(), "TESTED AS IT WAS");
  ASSERT_EQ(r.testedSystem->rules.size(), 1u);
  EXPECT_EQ(r.testedSystem->rules[0].kind, 183);
}

TEST(ResultsManifest, AChangedOrMixedSetNamesTheMemberThatDisagrees) {
  struct Case {
    const char* what;
    // Runs on a complete set written just before, so its edit is the only thing wrong when the set
    // is read.
    std::function<void(const TemporaryDirectory&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"trades appended to themselves",
       [](const TemporaryDirectory& d) {
         std::vector<uint8_t> b = Read(d, kTransactionFile);
         // A vector must not be given a range of itself to insert, hence the copy. The file grows
         // from 90 to 180 bytes.
         const std::vector<uint8_t> copy = b;
         b.insert(b.end(), copy.begin(), copy.end());
         Write(d, kTransactionFile, b);
       },
       "reptin2.vtd: 180 bytes with CRC-32 8af83ad3, but the results manifest (reptin.crc) says 90 "
       "bytes with CRC-32 db37b9b9; the results are damaged or mixed"},
      {"one byte of the weekly series changed",
       [](const TemporaryDirectory& d) {
         std::vector<uint8_t> b = Read(d, kWeeklySeriesFile);
         // Flips one bit. The length stays 56, so only the checksum can reveal the change.
         b[5] ^= 0x40;
         Write(d, kWeeklySeriesFile, b);
       },
       "reptin4.vtd: 56 bytes with CRC-32 "},
      {"the summary of another test",
       [](const TemporaryDirectory& d) {
         // The other set has 8 for its system number, so its summary is well formed by itself and
         // disagrees only with this folder's manifest.
         TemporaryDirectory other;
         ASSERT_TRUE(WriteTestResults(other.Path(), SampleResults(8, true)).ok());
         Write(d, kSummaryFile, Read(other, kSummaryFile));
       },
       "reptin.vtd: "},
      {"the stock list removed",
       [](const TemporaryDirectory& d) { std::filesystem::remove(d.File(kStockListFile)); },
       "reptin3.vtd: missing, but the results manifest (reptin.crc) lists 4 bytes with CRC-32 "},
      {"a stock list the set does not have",
       [](const TemporaryDirectory& d) {
         std::filesystem::remove(d.File(kStockListFile));
         std::vector<uint8_t> manifest = Read(d, kManifestFile);
         std::string text(manifest.begin(), manifest.end());
         // Cuts the list's line out of the manifest, newline included (hence the + 1), so that the
         // manifest describes a set without a list before the unlisted file is put back.
         text.erase(text.find("reptin3.vtd"),
                    text.find('\n', text.find("reptin3.vtd")) - text.find("reptin3.vtd") + 1);
         Write(d, kManifestFile, {text.begin(), text.end()});
         Write(d, kStockListFile, EncodeTestStockList({1}));
       },
       "reptin3.vtd: not listed in the results manifest (reptin.crc); the results are damaged or "
       "mixed"},
      {"a manifest line that is not a member",
       [](const TemporaryDirectory& d) {
         // A name followed by two numbers, but the name belongs to no member, so the line is
         // refused and quoted whole.
         Write(d, kManifestFile, {'.', '.', '/', 'x', ' ', '1', ' ', '0'});
       },
       "reptin.crc: damaged (line 1 reads \"../x 1 0\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryDirectory dir;
    ASSERT_TRUE(WriteTestResults(dir.Path(), SampleResults(7, true)).ok());
    c.change(dir);
    TestResults r;
    const Status s = ReadTestResults(dir.Path(), r);
    ASSERT_FALSE(s.ok());
    // rfind with position 0 tests for a prefix, so a case may stop short of a checksum that it
    // does not spell out.
    EXPECT_EQ(s.message().rfind(c.message, 0), 0u) << s.message();
  }
}

TEST(ResultsManifest, ResultsWithoutAManifestOrTestedSystemReadAsBefore) {
  TemporaryDirectory dir;
  TestResultsImage image = SampleResults(7, false);
  // Written file by file because WriteTestResults would add a manifest. image.testedSystem is
  // filled but not written, so the read finds none.
  Write(dir, kSummaryFile, image.summary);
  Write(dir, kTransactionFile, image.transactions);
  Write(dir, kWeeklySeriesFile, image.weeks);
  TestResults r;
  const Status s = ReadTestResults(dir.Path(), r);
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(r.transactions.size(), 3u);
  EXPECT_FALSE(r.testedSystem.has_value());
}

TEST(ResultsManifest, ADamagedTestedSystemIsNamed) {
  TemporaryDirectory dir;
  TestResultsImage image = SampleResults(7, false);
  image.testedSystem->pop_back();  // one byte short: the manifest agrees, the records do not
  // The writer accepts the short image and lists its 263 bytes, so the fault shows only when the
  // reader divides them into records; 264 would be whole.
  ASSERT_TRUE(WriteTestResults(dir.Path(), image).ok());
  TestResults r;
  const Status s = ReadTestResults(dir.Path(), r);
  EXPECT_EQ(s.message(),
            "reptsys.vtd: damaged (length 263 is not one system record and whole rule records)");
}

// The forced closes at delistings travel with the set when the test had listing spans; a file
// that does not name rising records of the transaction file is refused by name.
TEST(ResultsManifest, TheDelistingsTravelWithTheSetAndDamagedOnesAreNamed) {
  TemporaryDirectory dir;
  TestResultsImage image = SampleResults(7, false);
  // Entries number the transactions from 1, and SampleResults has three, so 3 is the last valid
  // one while 0 and 4 are refused below.
  image.delistings = EncodeDelistings({1, 3});
  ASSERT_TRUE(WriteTestResults(dir.Path(), image).ok());
  TestResults r;
  Status s = ReadTestResults(dir.Path(), r);
  ASSERT_TRUE(s.ok()) << s.message();
  ASSERT_TRUE(r.delistings.has_value());
  EXPECT_EQ(*r.delistings, (std::vector<int32_t>{1, 3}));
  // Each entry takes 4 bytes, lowest byte first: 3 is stored as 3, 0, 0, 0.
  EXPECT_EQ(Read(dir, kDelistingFile), (std::vector<uint8_t>{1, 0, 0, 0, 3, 0, 0, 0}));

  struct Case {
    std::vector<uint8_t> bytes;
    const char* message;
  };
  const Case cases[] = {
      {{1, 0, 0}, "reptdel.vtd: damaged (length 3 is not a multiple of 4)"},
      {EncodeDelistings({4}),
       "reptdel.vtd: damaged (entry 1 names record 4 of reptin2.vtd, which holds 3)"},
      {EncodeDelistings({0}),
       "reptdel.vtd: damaged (entry 1 names record 0 of reptin2.vtd, which holds 3)"},
      {EncodeDelistings({2, 2}),
       "reptdel.vtd: damaged (entry 2 names record 2 of reptin2.vtd, not after the one before)"},
  };
  for (const Case& c : cases) {
    image.delistings = c.bytes;
    // Each damaged list is written with a matching manifest, so the refusal has to come from
    // checking the entries and not from the checksum.
    ASSERT_TRUE(WriteTestResults(dir.Path(), image).ok());
    s = ReadTestResults(dir.Path(), r);
    EXPECT_EQ(s.message(), c.message);
  }
  // A set written without the member has none (a test without listing spans).
  image.delistings.reset();
  // The folder still holds reptdel.vtd from the last case; writing a set without that member must
  // also remove the file.
  ASSERT_TRUE(WriteTestResults(dir.Path(), image).ok());
  ASSERT_TRUE(ReadTestResults(dir.Path(), r).ok());
  EXPECT_FALSE(r.delistings.has_value());
  EXPECT_FALSE(FileExists(dir.File(kDelistingFile)));
}

}  // namespace
}  // namespace vt
