// make_bench_db DIR [STOCKS WEEKS [SEED]]: writes a synthetic market database (500 stocks ×
// 780 weeks by default) and a ten-rule system as system 1 into DIR.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/record_file.h"
#include "tester/tests/synthetic_market.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_bench_db DIR [STOCKS WEEKS [SEED]]\n");
    return 2;
  }
  const std::string dir = argv[1];
  // A stock count without a week count is ignored and both defaults hold. Text that is no number
  // becomes 0 in atoi, which the range test refuses; a seed of 0 is accepted.
  const int stocks = argc > 3 ? std::atoi(argv[2]) : 500;
  const int weeks = argc > 3 ? std::atoi(argv[3]) : 780;
  const int seed = argc > 4 ? std::atoi(argv[4]) : 1;
  // The limit keeps both numbers within the range of int16_t.
  if (stocks < 1 || stocks > 32000 || weeks < 1 || weeks > 32000) {
    std::fprintf(stderr, "make_bench_db: stocks and weeks must be 1 .. 32000\n");
    return 2;
  }
  vt::Status s = vt::WriteFixtureDatabase(dir, vt::MakeSyntheticMarket(stocks, weeks, seed));
  const vt::StoredSystem system = vt::MakeBenchmarkSystem();
  // Each write runs only if those before it succeeded, so s keeps the first failure for the
  // message below.
  if (s)
    s = vt::WriteAllRecords(vt::JoinPath(dir, "sys1db.vtd"),
                            std::vector<vt::TradingSystem>{system.system});
  if (s) s = vt::WriteAllRecords(vt::JoinPath(dir, "sys2db.vtd"), system.rules);
  if (!s) {
    std::fprintf(stderr, "make_bench_db: %s\n", s.message().c_str());
    return 1;
  }
  return 0;
}
