// What the batch run prints is valid UTF-8 and sends the terminal no command: stored texts (code
// page 437) are converted, control characters are shown as their glyphs, and the JSON parses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/record_file.h"
#include "simrun/tests/simrun_process.h"
#include "tester/tests/synthetic_market.h"
#include "text/cp437.h"

namespace vt {
namespace {

class SimrunText : public ::testing::Test {
 protected:
  void SetUp() override {
    FixtureDatabase market = MakeSyntheticMarket(12, 120, 5, 3);
    market.Stock(1).ticker.Assign("\x1b[2J");  // a ticker that would clear the screen
    ASSERT_TRUE(WriteFixtureDatabase(dir.Path(), market).ok());
    StoredSystem system = MakeBenchmarkSystem();
    system.system.title.Assign("Caf\x82 syst\x8Ame\x07");  // as typed in the builder
    ASSERT_TRUE(
        WriteAllRecords(dir.File("sys1db.vtd"), std::vector<TradingSystem>{system.system}).ok());
    ASSERT_TRUE(WriteAllRecords(dir.File("sys2db.vtd"), system.rules).ok());
  }
  // Runs simrun with the arguments; returns standard output and error together.
  std::string Simrun(const std::string& args) {
    const SimrunResult r = RunSimrun(dir.Path(), args);
    status = r.status;
    return r.out + r.err;
  }
  TemporaryDirectory dir;
  int status = 0;
};

TEST_F(SimrunText, TitlesAndTickersAreShownAsTheirGlyphsInTextAndJson) {
  const std::string text = Simrun("--system 1 --tickers $(printf '\\033[2J') --quiet");
  ASSERT_EQ(status, 0) << text;
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_NE(text.find("System #1) Café système•  ←[2J"), std::string::npos) << text;
  for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    EXPECT_EQ(VisibleUtf8(line), line);
  }

  const std::string json = Simrun("--system 1 --tickers $(printf '\\033[2J') --json --quiet");
  ASSERT_EQ(status, 0) << json;
  EXPECT_EQ(json.find('\x1b'), std::string::npos);
  const nlohmann::json j = nlohmann::json::parse(json);
  EXPECT_EQ(j["title"], "Café système•");
  EXPECT_EQ(j["universe"], "←[2J");
}

TEST_F(SimrunText, MessagesShowTheControlCharactersTheyRepeat) {
  const std::string out = Simrun("--system 1 --tickers $(printf 'X\\033]0;owned\\007') --quiet");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  EXPECT_EQ(out.find('\x07'), std::string::npos);
  EXPECT_NE(out.find("unknown ticker X←]0;owned•"), std::string::npos) << out;
}

}  // namespace
}  // namespace vt
