// The six database files replaced as a set: an import stopped after any write or rename leaves
// the old database or the new one, whole, for the next program that opens it.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/market_database.h"
#include "data/tests/fixture_database.h"
#include "tools/dataload/database_files.h"

namespace vt::dataload {
namespace {

// A database image written by the fixture and read back.
DatabaseImage Image(int stocks, int weeks, int groups) {
  TemporaryDirectory dir;
  EXPECT_TRUE(WriteFixtureDatabase(dir.Path(), MakeFixtureDatabase(stocks, weeks, groups)).ok());
  DatabaseImage image;
  EXPECT_TRUE(ReadDatabase(dir.Path(), image).ok());
  return image;
}

// The six files' bytes.
std::vector<std::vector<uint8_t>> Files(const std::string& directory) {
  std::vector<std::vector<uint8_t>> files;
  for (const char* name : DatabaseSetRule().members) {
    files.push_back(ReadBytes(JoinPath(directory, name)));
  }
  return files;
}

TEST(DataloadDatabaseSet, AnImportStoppedAfterAnyStepLeavesOneWholeDatabase) {
  const DatabaseImage before = Image(3, 40, 2);
  const DatabaseImage after = Image(5, 60, 3);
  // Six temporaries, the marker, six renames: 13 steps; 14 is an import that completes.
  for (int step = 1; step <= 14; ++step) {
    SCOPED_TRACE("stopped after step " + std::to_string(step));
    TemporaryDirectory old;
    TemporaryDirectory fresh;
    ASSERT_TRUE(WriteDatabase(old.Path(), before).ok());
    ASSERT_TRUE(WriteDatabase(fresh.Path(), after).ok());
    TemporaryDirectory dir;
    ASSERT_TRUE(WriteDatabase(dir.Path(), before).ok());
    InterruptFileSetAfterStep(step);
    (void)WriteDatabase(dir.Path(), after);
    InterruptFileSetAfterStep(0);

    MarketDatabase db;
    const Status s = OpenMarketDatabase(dir.Path(), db);
    ASSERT_TRUE(s.ok()) << s.message();
    const bool committed = step >= 7;
    EXPECT_EQ(db.stockCount, committed ? 5 : 3);
    EXPECT_EQ(db.weekCount, committed ? 60 : 40);
    EXPECT_EQ(Files(dir.Path()), Files(committed ? fresh.Path() : old.Path()));
    EXPECT_FALSE(std::filesystem::exists(dir.File(kDatabaseMarker)));
  }
}

}  // namespace
}  // namespace vt::dataload
