// Every record decoder on arbitrary bytes: decoding and encoding again gives the same bytes.
// Then the same bytes as the files of a market database and of the system catalogue: opening
// and scanning them reports or accepts them, never reading past the data.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/fetch.h"
#include "data/market_database.h"
#include "data/market_records.h"
#include "data/record_file.h"
#include "data/result_records.h"
#include "data/settings_records.h"
#include "data/system_records.h"
#include "systems/system_files.h"

namespace {

// Only the first kSize bytes take part, so one input serves each record type it is long enough for
// and is skipped for the longer ones. Since the bytes are arbitrary, a decoder has to keep every
// bit it reads, even in values no program would write, or the comparison ends the run.
template <class R>
void RoundTrip(const uint8_t* data, std::size_t size) {
  if (size < R::kSize) return;
  const R record = R::Decode(data);
  uint8_t out[R::kSize];
  record.Encode(out);
  if (std::memcmp(out, data, R::kSize) != 0) {
    std::fprintf(stderr, "round trip of a %zu-byte record changed its bytes\n", R::kSize);
    std::abort();
  }
}

// The directory is made on the first call and its name kept for the life of the process, so
// successive inputs overwrite the same files.
const std::string& WorkDirectory() {
  static const std::string directory = [] {
    char pattern[] = "/tmp/vt_fuzz_XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    return std::string(pattern);
  }();
  return directory;
}

// Opening with "wb" cuts an existing file to nothing first, so a short input keeps no tail of a
// longer one before it. A size of 0 leaves an empty file, not a missing one.
void WriteFile(const std::string& name, const uint8_t* data, std::size_t size) {
  const std::string path = WorkDirectory() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// Splits the input into n parts; the first n bytes choose the relative sizes.
std::vector<std::pair<const uint8_t*, std::size_t>> Split(const uint8_t* data, std::size_t size,
                                                          std::size_t n) {
  std::vector<std::pair<const uint8_t*, std::size_t>> parts;
  // Too short to hold the n size bytes: the result still has n entries, all empty, so callers can
  // index it without a check.
  if (size < n) {
    for (std::size_t i = 0; i < n; ++i) parts.push_back({data, 0});
    return parts;
  }
  std::size_t weights = 0;
  // The added 1 gives a zero byte a share too and keeps the divisor below from being 0.
  for (std::size_t i = 0; i < n; ++i) weights += data[i] + 1u;
  const uint8_t* p = data + n;
  std::size_t left = size - n;
  const std::size_t total = left;
  for (std::size_t i = 0; i < n; ++i) {
    // Shares round down and the last part takes the remainder, so no byte is lost. With n = 2,
    // size 12 and size bytes 0 and 2, the weights are 1 and 3 and 10 bytes are left: the first
    // part gets 10 * 1 / 4 = 2, the last 8.
    std::size_t part = i + 1 == n ? left : total * (data[i] + 1u) / weights;
    if (part > left) part = left;
    parts.push_back({p, part});
    p += part;
    left -= part;
  }
  return parts;
}

void OpenDatabase(const uint8_t* data, std::size_t size) {
  const char* names[] = {vt::kStockFile,      vt::kWeeklyFile,   vt::kQuarterlyFile,
                         vt::kCalendarFile,   vt::kIndustryFile, vt::kIndustryAverageFile,
                         vt::kListingSpanFile};
  constexpr std::size_t kFiles = sizeof names / sizeof names[0];
  const auto parts = Split(data, size, kFiles);
  // All the files are rewritten for each input, so none is left over from the previous one.
  for (std::size_t i = 0; i < kFiles; ++i) WriteFile(names[i], parts[i].first, parts[i].second);
  vt::MarketDatabase db;
  if (!vt::OpenMarketDatabase(WorkDirectory(), db)) return;
  // One state serves all the fetches below, so each call meets what the earlier weeks and objects
  // left in it.
  vt::FetchState state;
  // Runs from 0 to one past weekCount, to ask for weeks on both sides of 1 to weekCount as well.
  for (int week = 0; week <= db.weekCount + 1; ++week) {
    for (int object = 0; object <= 13; ++object) {
      vt::FetchStockWeek(db, state, week, 1, object, (week + object) % 11);
    }
    (void)vt::LoadStockWeek(db, week, db.stockCount);
  }
}

void ScanSystems(const uint8_t* data, std::size_t size) {
  const auto parts = Split(data, size, 2);
  WriteFile(vt::kCatalogueFile, parts[0].first, parts[0].second);
  WriteFile(vt::kRuleFile, parts[1].first, parts[1].second);
  vt::Catalogue catalogue;
  if (!vt::ScanCatalogue(WorkDirectory(), catalogue)) return;
  for (std::size_t s = 1; s <= catalogue.systems.size(); ++s) {
    vt::StoredSystem system;
    // Systems are numbered from 1. Once the scan has accepted the two files, a system that cannot
    // be read, or whose rule count differs from its own total, counts as a failure and not as a
    // refusal.
    if (!vt::ReadSystem(WorkDirectory(), static_cast<int>(s), system)) std::abort();
    if (system.rules.size() != static_cast<std::size_t>(system.system.TotalRules())) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  RoundTrip<vt::StockRecord>(data, size);
  RoundTrip<vt::WeeklyRecord>(data, size);
  RoundTrip<vt::QuarterlyRecord>(data, size);
  RoundTrip<vt::ListingSpanRecord>(data, size);
  RoundTrip<vt::CalendarRecord>(data, size);
  RoundTrip<vt::IndustryRecord>(data, size);
  RoundTrip<vt::IndustryAverageRecord>(data, size);
  RoundTrip<vt::StockWeekRecord>(data, size);
  RoundTrip<vt::ConfigRecord>(data, size);
  RoundTrip<vt::AccountSettings>(data, size);
  RoundTrip<vt::TradingSystem>(data, size);
  RoundTrip<vt::Rule>(data, size);
  RoundTrip<vt::TestSummaryRecord>(data, size);
  RoundTrip<vt::TransactionRecord>(data, size);
  RoundTrip<vt::TestStockRecord>(data, size);
  // The first byte also picks the file test: even for the database, odd for the systems. It is
  // then dropped, so a one-byte input tests empty files.
  if (size > 0 && data[0] % 2 == 0) {
    OpenDatabase(data + 1, size - 1);
  } else if (size > 0) {
    ScanSystems(data + 1, size - 1);
  }
  return 0;
}
