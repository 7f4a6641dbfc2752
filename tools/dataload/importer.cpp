#include "tools/dataload/importer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "text/activity.h"
#include "tools/dataload/database_files.h"
#include "tools/dataload/encode_database.h"
#include "tools/dataload/import_source.h"

namespace vt::dataload {

namespace {

// What converting one stock reported, kept apart by step so that the report lists it in the
// order of the steps: every stock's price file, then every stock's weekly figures, then every
// stock's records.
struct StockReports {
  ImportReport prices;
  ImportReport figures;
  ImportReport records;
};

void Append(ImportReport& into, const ImportReport& from) {
  into.errors.insert(into.errors.end(), from.errors.begin(), from.errors.end());
  into.warnings.insert(into.warnings.end(), from.warnings.begin(), from.warnings.end());
  into.notices.insert(into.notices.end(), from.notices.begin(), from.notices.end());
  for (const auto& [kind, clamp] : from.clamps) {
    ImportReport::Clamp& c = into.clamps[kind];
    if (c.count == 0) c.first = clamp.first;
    c.count += clamp.count;
  }
}

// The stocks converted on every core: each worker takes the next stock, reads its price file
// and converts it into its records. The averages are sums over the stocks in their order (so
// that they are those of one pass), so a converted stock waits until every stock before it has
// been added; whichever worker finishes the stock whose turn it is adds it and every later one
// already waiting. No worker waits for another unless it runs too far ahead, and only the
// stocks in hand are held, never the whole folder.
class StockPipeline {
 public:
  StockPipeline(const std::string& folder, ImportSource& source, DatabaseEncoder* encoder,
                std::vector<StockReports>& reports)
      : folder_(folder), source_(source), encoder_(encoder), reports_(reports) {}

  void Run(int threads) {
    const std::size_t stocks = source_.stocks.size();
    const std::size_t cores = threads > 0 ? static_cast<std::size_t>(threads)
                                          : std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min(stocks, cores);
    window_ = 8 * std::max<std::size_t>(workers, 1);
    std::vector<std::thread> others;
    // A thread that cannot be started leaves the work to those that could; memory that runs
    // out in one ends the import before anything is written.
    const char* activity = Activity::Current();
    for (std::size_t i = 1; i < workers; ++i) {
      try {
        others.emplace_back([this, activity] {
          Activity doing(activity);
          try {
            Work();
          } catch (const std::bad_alloc& e) {
            std::fprintf(stderr, "dataload: %s\n", EndingMessage(e).c_str());
            std::_Exit(1);
          }
        });
      } catch (const std::system_error&) {
        break;
      }
    }
    Work();
    for (std::thread& t : others) t.join();
  }

 private:
  void Work() {
    for (std::size_t s = next_++; s < source_.stocks.size(); s = next_++) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        turn_changed_.wait(lock, [&] { return s < turn_ + window_; });
      }
      StockSource& stock = source_.stocks[s];
      StockReports& r = reports_[s];
      ReadStockPrices(folder_, source_.adjusted, stock, r.prices);
      auto figures = std::make_unique<StockFigures>();
      const bool converted = encoder_ != nullptr && r.prices.ok() &&
                             encoder_->EncodeStock(s, stock, *figures, r.figures, r.records);
      std::vector<PriceRow>().swap(stock.prices);  // read and converted: no longer needed
      if (!converted) figures.reset();
      std::lock_guard<std::mutex> lock(mutex_);
      waiting_.emplace(s, std::move(figures));
      bool added = false;
      for (auto it = waiting_.find(turn_); it != waiting_.end(); it = waiting_.find(turn_)) {
        if (it->second) encoder_->AddToAverages(turn_, *it->second);
        waiting_.erase(it);
        ++turn_;
        added = true;
      }
      if (added) turn_changed_.notify_all();
    }
  }

  const std::string& folder_;
  ImportSource& source_;
  DatabaseEncoder* encoder_;  // nullptr: the prices are only read and checked
  std::vector<StockReports>& reports_;
  std::size_t window_ = 1;  // how far a worker may run ahead of the averages, in stocks
  std::atomic<std::size_t> next_{0};
  std::mutex mutex_;
  std::condition_variable turn_changed_;
  std::size_t turn_ = 0;  // the next stock to be added to the averages
  // Converted stocks waiting for their turn (nullptr: not converted, nothing to add).
  std::map<std::size_t, std::unique_ptr<StockFigures>> waiting_;
};

}  // namespace

bool ImportMarketData(const std::string& sourceFolder, const std::string& intoDirectory,
                      ImportReport& report, int workers, bool refuseSpikes, int publishedLagWeeks) {
  ImportSource source;
  ReadImportSource(sourceFolder, source, report);
  source.publishedLagWeeks = publishedLagWeeks;
  // The calendar and the groups first: with them every stock can be converted as soon as its
  // prices are read. When the folder's other files have errors the prices are only checked.
  DatabaseImage image;
  DatabaseEncoder encoder;
  ImportReport frameReport, groupReport;
  const bool encoding = report.ok() && encoder.Begin(source, image, frameReport, groupReport);
  std::vector<StockReports> stockReports(source.stocks.size());
  if (source.pricesFolder) {
    StockPipeline(sourceFolder, source, encoding ? &encoder : nullptr, stockReports).Run(workers);
  }

  for (const StockReports& r : stockReports) Append(report, r.prices);
  for (const std::string& e : source.unknownPriceFiles) report.Error(e);
  if (refuseSpikes) report.RefuseWarnings();
  if (!report.ok()) return false;
  Append(report, frameReport);
  if (!report.ok()) return false;
  for (const StockReports& r : stockReports) Append(report, r.figures);
  if (!report.ok()) return false;
  Append(report, groupReport);
  for (const StockReports& r : stockReports) Append(report, r.records);
  encoder.Finish(report);
  if (!report.ok()) return false;
  Status s = WriteDatabase(intoDirectory, image);
  if (!s) {
    report.Error(s.message());
    return false;
  }
  return true;
}

}  // namespace vt::dataload
