// Sets of files replaced together: stopped after every write and every rename, the next reader
// finds the old set or the new one, whole, and nothing else.
#include "data/file_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "data/results_files.h"
#include "data/tests/fixture_database.h"

namespace vt {
namespace {

const FileSetRule kRule{"test.set", {"a.vtd", "b.vtd", "c.vtd"}, Durability::kFlushed};

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Every file of the folder with its content.
std::map<std::string, std::string> Folder(const TemporaryDirectory& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    if (entry.path().filename() == kFolderLockFile) continue;  // the folder's, not the set's
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

// The old set has a and b; the new one a, c and no b.
const FileSetContents kOld = {Bytes("old a"), Bytes("old b"), std::nullopt};
const FileSetContents kNew = {Bytes("new a"), std::nullopt, Bytes("new c")};
const std::map<std::string, std::string> kOldFolder = {{"a.vtd", "old a"}, {"b.vtd", "old b"}};
const std::map<std::string, std::string> kNewFolder = {{"a.vtd", "new a"}, {"c.vtd", "new c"}};

TEST(DataFileSet, StoppedAfterAnyStepTheNextReaderFindsTheOldSetOrTheNewOne) {
  // Steps: two temporaries written, the marker, then the three members put in place.
  constexpr int kSteps = 2 + 1 + 3;
  for (int step = 1; step <= kSteps + 1; ++step) {
    SCOPED_TRACE("stopped after step " + std::to_string(step));
    TemporaryDirectory dir;
    ASSERT_TRUE(ReplaceFileSet(dir.Path(), kRule, kOld).ok());
    ASSERT_EQ(Folder(dir), kOldFolder);
    InterruptFileSetAfterStep(step);
    const Status s = ReplaceFileSet(dir.Path(), kRule, kNew);
    InterruptFileSetAfterStep(0);
    EXPECT_EQ(s.ok(), step > kSteps);
    ASSERT_TRUE(RecoverFileSet(dir.Path(), kRule).ok());
    // Before the marker the replacement never happened; from the marker on it is finished.
    EXPECT_EQ(Folder(dir), step < 3 ? kOldFolder : kNewFolder);
  }
}

TEST(DataFileSet, AMarkerNamingMoreMembersThanTheRuleIsFinishedFromItsOwnList) {
  TemporaryDirectory dir;
  std::ofstream(dir.File("d.vtd.new")) << "new d";
  std::ofstream(dir.File("a.vtd.new")) << "new a";
  std::ofstream(dir.File("b.vtd")) << "old b";
  std::ofstream(dir.File("test.set")) << "+a.vtd\n-b.vtd\n+d.vtd\n";
  ASSERT_TRUE(RecoverFileSet(dir.Path(), kRule).ok());
  EXPECT_EQ(Folder(dir),
            (std::map<std::string, std::string>{{"a.vtd", "new a"}, {"d.vtd", "new d"}}));
}

TEST(DataFileSet, ADamagedMarkerIsRefusedAndNamesNoPathOutsideTheFolder) {
  for (const char* marker : {"+../outside.vtd\n", "?a.vtd\n", "+sub/a.vtd\n", "+\n"}) {
    SCOPED_TRACE(marker);
    TemporaryDirectory dir;
    std::ofstream(dir.File("test.set")) << marker;
    const Status s = RecoverFileSet(dir.Path(), kRule);
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.message().find("test.set: damaged"), std::string::npos) << s.message();
  }
}

TEST(DataFileSet, NothingToRecoverWritesNothing) {
  TemporaryDirectory dir;
  ASSERT_TRUE(ReplaceFileSet(dir.Path(), kRule, kOld).ok());
  std::filesystem::permissions(
      dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_TRUE(RecoverFileSet(dir.Path(), kRule).ok());
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(Folder(dir), kOldFolder);
}

// The results of two tests: a listed universe replaced by a test of every stock, stopped after
// each step; the reader sees one test's files, never a summary beside another test's trades.
TEST(DataFileSet, ResultsOfOneTestNeverMeetThoseOfAnother) {
  TestResultsImage first{std::vector<uint8_t>(TestSummaryRecord::kSize, 1),
                         std::vector<uint8_t>(2 * TransactionRecord::kSize, 1),
                         EncodeTestStockList({3, 1}),
                         std::vector<uint8_t>(WeeklyAccountRecord::kSize, 1)};
  TestResultsImage second{std::vector<uint8_t>(TestSummaryRecord::kSize, 2),
                          std::vector<uint8_t>(5 * TransactionRecord::kSize, 2), std::nullopt,
                          std::vector<uint8_t>(3 * WeeklyAccountRecord::kSize, 2)};
  const auto summaryMark = [](const TestResults& r) {
    return r.summary.empty() ? -1 : r.summary[0].systemNumber & 0xFF;
  };
  // The second set writes four temporaries (its trades, weeks, manifest and summary), commits,
  // and puts six members in place.
  for (int step = 1; step <= 4 + 1 + 6; ++step) {
    SCOPED_TRACE("stopped after step " + std::to_string(step));
    TemporaryDirectory dir;
    ASSERT_TRUE(WriteTestResults(dir.Path(), first).ok());
    InterruptFileSetAfterStep(step);
    (void)WriteTestResults(dir.Path(), second);
    InterruptFileSetAfterStep(0);
    TestResults r;
    ASSERT_TRUE(ReadTestResults(dir.Path(), r).ok());
    if (summaryMark(r) == 1) {
      EXPECT_EQ(r.transactions.size(), 2u);
      EXPECT_EQ(r.stocks.size(), 2u);
      EXPECT_EQ(r.weeks.size(), 1u);
    } else {
      EXPECT_EQ(summaryMark(r), 2);
      EXPECT_EQ(r.transactions.size(), 5u);
      EXPECT_TRUE(r.stocks.empty());
      EXPECT_EQ(r.weeks.size(), 3u);
    }
    EXPECT_EQ(summaryMark(r), step < 5 ? 1 : 2);
  }
}

}  // namespace
}  // namespace vt
