// sma_cross_reference FOLDER: the yardstick for the engine's speed — a plain single-threaded
// loop of the SMA-cross strategy over an import folder's CSV files (stocks.csv and
// prices/TICKER.csv, as dataload reads them), as one would write it by hand: buy when the close
// crosses up through its 10-week average, sell when it crosses down or after 12 weeks; shares
// for $3,000 in lots of 100, $30 commission, one account of $25,000 without borrowing. Prints the
// trades, the final cash and the time the strategy itself took (the reading of the files left out).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Series {
  std::vector<double> close;  // week by week, oldest first
};

// The close column of a price file (Date,High,Low,Close,...), rows oldest first.
bool ReadCloses(const std::string& path, Series& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::size_t at = 0;
    for (int field = 0; field < 3 && at != std::string::npos; ++field) at = line.find(',', at) + 1;
    if (at == 0 || at >= line.size()) continue;
    out.close.push_back(std::strtod(line.c_str() + at, nullptr));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sma_cross_reference FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::ifstream list(folder + "/stocks.csv");
  if (!list) {
    std::fprintf(stderr, "sma_cross_reference: no %s/stocks.csv\n", folder.c_str());
    return 1;
  }
  std::vector<Series> stocks;
  std::string line;
  std::getline(list, line);
  while (std::getline(list, line)) {
    const std::string ticker = line.substr(0, line.find(','));
    Series s;
    if (ReadCloses(folder + "/prices/" + ticker + ".csv", s)) stocks.push_back(std::move(s));
  }
  const auto start = std::chrono::steady_clock::now();
  constexpr int kLength = 10;
  constexpr int kHold = 12;
  constexpr double kTarget = 3000;
  constexpr double kCommission = 30;
  double cash = 25000;
  long trades = 0;
  std::size_t weeks = 0;
  for (const Series& s : stocks) weeks = std::max(weeks, s.close.size());
  const std::size_t n = stocks.size();
  std::vector<double> sum(n, 0), previousClose(n, 0), previousAverage(n, 0);
  std::vector<int> shares(n, 0), heldSince(n, 0);
  for (std::size_t w = 0; w < weeks; ++w) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::vector<double>& c = stocks[i].close;
      if (w >= c.size()) continue;
      sum[i] += c[w];
      if (w >= kLength) sum[i] -= c[w - kLength];
      const double average = sum[i] / kLength;
      if (w >= kLength) {
        const bool up = previousClose[i] <= previousAverage[i] && c[w] > average;
        const bool down = previousClose[i] >= previousAverage[i] && c[w] < average;
        if (shares[i] == 0 && up && c[w] > 0) {
          const int lots = std::max(1, static_cast<int>(std::lround(kTarget / c[w] / 100)));
          const double cost = lots * 100 * c[w] + kCommission;
          if (cost <= cash) {  // no borrowing
            shares[i] = lots * 100;
            cash -= cost;
            heldSince[i] = static_cast<int>(w);
            ++trades;
          }
        } else if (shares[i] != 0 && (down || static_cast<int>(w) - heldSince[i] >= kHold)) {
          cash += shares[i] * c[w] - kCommission;
          shares[i] = 0;
          ++trades;
        }
      }
      previousClose[i] = c[w];
      previousAverage[i] = average;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("stocks %zu weeks %zu trades %ld cash %.2f strategy %.1f ms\n", n, weeks, trades,
              cash, seconds * 1000);
  return 0;
}
