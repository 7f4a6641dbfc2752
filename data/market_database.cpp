#include "data/market_database.h"

#include <cmath>
#include <string>
#include <utility>

#include "data/record_file.h"

namespace vt {

namespace {

const WeeklyRecord kZeroWeekly{};
const QuarterlyRecord kZeroQuarterly{};
const IndustryAverageRecord kZeroGroupAverage{};
const CalendarRecord kBlankCalendar{};
const StockRecord kBlankStock{};
const IndustryRecord kBlankIndustry{};

// Reads one database file whole. The file must exist, hold at least one record and be a whole
// number of records long; the message names the file.
Status ReadDatabaseImage(const std::string& directory, const char* name, std::size_t recordSize,
                         FileImage& image) {
  Status s = ReadFileImage(JoinPath(directory, name), image, true);
  if (!s) return s;
  if (image.empty()) {
    if (!FileExists(JoinPath(directory, name))) {
      return Status::Error(std::string(name) +
                           ": file not found; the market database is not installed");
    }
    return Status::Error(std::string(name) +
                         ": the file is empty; the market database is not installed");
  }
  if (image.size() % recordSize != 0) {
    return Status::Error(std::string(name) + ": length " + std::to_string(image.size()) +
                         " is not a multiple of the record length " + std::to_string(recordSize));
  }
  return Status::Ok();
}

// The same for the small files, decoded into records.
template <class R>
Status ReadDatabaseFile(const std::string& directory, const char* name, std::vector<R>& out) {
  FileImage image;
  Status s = ReadDatabaseImage(directory, name, R::kSize, image);
  if (!s) return s;
  out.clear();
  out.reserve(image.size() / R::kSize);
  for (std::size_t off = 0; off + R::kSize <= image.size(); off += R::kSize) {
    out.push_back(R::Decode(image.data() + off));
  }
  return Status::Ok();
}

// A week-major file holds exactly a record for every week and every stock (or group) it is
// addressed by; one of another length does not belong with the other files (a record more or
// less in any of them shifts every record after it).
Status CheckWeekMajorFile(const char* name, std::size_t records, int weeks, int columns,
                          const char* columnWord, const char* columnFile) {
  const auto needed = static_cast<std::size_t>(weeks) * static_cast<std::size_t>(columns);
  if (records != needed) {
    return Status::Error("the database files disagree: " + std::string(name) + " holds " +
                         std::to_string(records) + " records, but " + std::to_string(weeks) +
                         " weeks (" + kCalendarFile + ") x " + std::to_string(columns) + " " +
                         columnWord + " (" + columnFile + ") make " + std::to_string(needed));
  }
  return Status::Ok();
}

// qtrly.vtd holds whole quarters of every stock.
Status CheckQuarterlyFile(std::size_t records, int stocks) {
  if (records % static_cast<std::size_t>(stocks) != 0) {
    return Status::Error("the database files disagree: " + std::string(kQuarterlyFile) + " holds " +
                         std::to_string(records) +
                         " records, not a whole number of quarters of the " +
                         std::to_string(stocks) + " stocks of " + kStockFile);
  }
  return Status::Ok();
}

// A single that is not a finite number (NaN, infinity) is damage: no program could compute with
// it. A zero or negative one is only odd; the programs keep finite figures around it.
Status CheckFiniteSingles(const MarketDatabase& db) {
  auto damaged = [](const std::string& where, const char* field, float value) {
    return Status::Error(where + " holds " + field + " that is " +
                         (std::isnan(value) ? "not a number" : "infinite") +
                         "; the database is damaged");
  };
  for (std::size_t i = 0; i < db.stocks.size(); ++i) {
    const StockRecord& r = db.stocks[i];
    if (!std::isfinite(r.priceDivisor)) {
      return damaged(std::string(kStockFile) + ": stock " + std::to_string(i + 1) + " (" +
                         r.ticker.Trimmed() + ")",
                     "a price divisor", r.priceDivisor);
    }
  }
  for (std::size_t i = 0; i < db.calendar.size(); ++i) {
    const CalendarRecord& c = db.calendar[i];
    const std::pair<const char*, float> indexes[] = {
        {"an S&P 500 value", c.sp500},
        {"a Dow Jones industrials value", c.djIndustrials},
        {"a Dow Jones transports value", c.djTransports},
        {"a Dow Jones utilities value", c.djUtilities}};
    for (const auto& [field, value] : indexes) {
      if (!std::isfinite(value)) {
        return damaged(std::string(kCalendarFile) + ": week " + std::to_string(i + 1), field,
                       value);
      }
    }
  }
  return Status::Ok();
}

}  // namespace

WeeklyRecord MarketDatabase::Weekly(int week, int stock) const {
  const uint8_t* p = WeeklyBytes(week, stock);
  return p != nullptr ? WeeklyRecord::Decode(p) : kZeroWeekly;
}

QuarterlyRecord MarketDatabase::Quarterly(int quarter, int stock) const {
  const uint8_t* p = QuarterlyBytes(quarter, stock);
  return p != nullptr ? QuarterlyRecord::Decode(p) : kZeroQuarterly;
}

IndustryAverageRecord MarketDatabase::GroupAverage(int week, int group) const {
  const uint8_t* p = GroupAverageBytes(week, group);
  return p != nullptr ? IndustryAverageRecord::Decode(p) : kZeroGroupAverage;
}

const CalendarRecord& MarketDatabase::Calendar(int week) const {
  if (calendar.empty()) return kBlankCalendar;
  if (week < 1) return calendar.front();
  if (static_cast<std::size_t>(week) > calendar.size()) return calendar.back();
  return calendar[static_cast<std::size_t>(week - 1)];
}

const StockRecord& MarketDatabase::Stock(int stock) const {
  if (stock < 1 || static_cast<std::size_t>(stock) > stocks.size()) return kBlankStock;
  return stocks[static_cast<std::size_t>(stock - 1)];
}

const IndustryRecord& MarketDatabase::Industry(int group) const {
  if (group < 1 || static_cast<std::size_t>(group) > industries.size()) return kBlankIndustry;
  return industries[static_cast<std::size_t>(group - 1)];
}

int MarketDatabase::QuarterOf(int week) const {
  const int q = QuarterOfWeek(week, anchorWeek);
  if (quarterCount > 0 && q >= quarterCount) return quarterCount - 1;
  return q;
}

const FileSetRule& DatabaseSetRule() {
  static const FileSetRule kRule{kDatabaseMarker,
                                 {kStockFile, kWeeklyFile, kQuarterlyFile, kCalendarFile,
                                  kIndustryFile, kIndustryAverageFile, kListingSpanFile},
                                 Durability::kFlushed,
                                 LockedSet::kDatabase};
  return kRule;
}

Status OpenMarketDatabase(const std::string& directory, MarketDatabase& db, DatabaseParts parts) {
  // The six files are opened (their images taken) under the folder's lock: one generation.
  FolderLock lock;
  Status s = LockFileSetForReading(directory, DatabaseSetRule(), lock);
  if (!s) return s;
  MarketDatabase fresh;
  // The files are read in the order the programs have always opened them.
  s = ReadDatabaseImage(directory, kWeeklyFile, WeeklyRecord::kSize, fresh.weekly);
  if (s && parts == DatabaseParts::kAll) {
    s = ReadDatabaseImage(directory, kQuarterlyFile, QuarterlyRecord::kSize, fresh.quarterly);
  }
  if (s) s = ReadDatabaseFile(directory, kStockFile, fresh.stocks);
  if (s) s = ReadDatabaseFile(directory, kCalendarFile, fresh.calendar);
  if (s) {
    s = ReadDatabaseImage(directory, kIndustryAverageFile, IndustryAverageRecord::kSize,
                          fresh.groupAverages);
  }
  if (s) s = ReadDatabaseFile(directory, kIndustryFile, fresh.industries);
  FileImage spanImage;  // optional: a missing file reads as empty
  if (s) s = ReadFileImage(JoinPath(directory, kListingSpanFile), spanImage, true);
  if (!s) return s;

  // Every file was checked to be a whole number of records, so the rounded counts are exact.
  fresh.stockCount = static_cast<int>(fresh.stocks.size());
  fresh.weekCount = static_cast<int>(fresh.calendar.size());
  fresh.industryCount = static_cast<int>(fresh.industries.size());
  if (fresh.stockCount > 32767 || fresh.weekCount > 32767 || fresh.industryCount > 32767) {
    return Status::Error("the market database holds more stocks, weeks or groups than 32767");
  }
  s = CheckWeekMajorFile(kWeeklyFile, fresh.weekly.size() / WeeklyRecord::kSize, fresh.weekCount,
                         fresh.stockCount, "stocks", kStockFile);
  if (s) {
    s = CheckWeekMajorFile(kIndustryAverageFile,
                           fresh.groupAverages.size() / IndustryAverageRecord::kSize,
                           fresh.weekCount, fresh.industryCount, "groups", kIndustryFile);
  }
  if (s && parts == DatabaseParts::kAll) {
    s = CheckQuarterlyFile(fresh.quarterly.size() / QuarterlyRecord::kSize, fresh.stockCount);
  }
  if (s) s = CheckFiniteSingles(fresh);
  if (s && !spanImage.empty()) {
    for (std::size_t off = 0; off + ListingSpanRecord::kSize <= spanImage.size();
         off += ListingSpanRecord::kSize) {
      fresh.spans.push_back(ListingSpanRecord::Decode(spanImage.data() + off));
    }
    s = CheckListingSpans(fresh.spans, spanImage.size(), fresh.stockCount, fresh.weekCount);
  }
  if (!s) return s;

  if (parts == DatabaseParts::kAll) {
    fresh.hasQuarterly = true;
    fresh.quarterCount = static_cast<int>(RecordCountForLength(
        static_cast<int64_t>(fresh.quarterly.size() / QuarterlyRecord::kSize), fresh.stockCount));
  }
  fresh.anchorWeek = FindQuarterAnchorWeek(fresh.calendar, 0);
  db = std::move(fresh);
  return Status::Ok();
}

Status CheckListingSpans(const std::vector<ListingSpanRecord>& spans, std::size_t fileLength,
                         int stockCount, int weekCount) {
  const std::string name = kListingSpanFile;
  if (fileLength != static_cast<std::size_t>(stockCount) * ListingSpanRecord::kSize) {
    return Status::Error(name + ": length " + std::to_string(fileLength) + ", expected " +
                         std::to_string(ListingSpanRecord::kSize) + " bytes for each of the " +
                         std::to_string(stockCount) + " stocks of " + kStockFile);
  }
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const ListingSpanRecord& r = spans[i];
    if (r.firstWeek < 1 || r.lastWeek < r.firstWeek || r.lastWeek > weekCount) {
      return Status::Error(name + ": stock " + std::to_string(i + 1) + " is listed from week " +
                           std::to_string(r.firstWeek) + " to week " + std::to_string(r.lastWeek) +
                           ", not a span within weeks 1.." + std::to_string(weekCount));
    }
  }
  return Status::Ok();
}

int FindQuarterAnchorWeek(const std::vector<CalendarRecord>& calendar, int previous) {
  for (std::size_t i = 0; i < calendar.size(); ++i) {
    const CalendarRecord& c = calendar[i];
    if (c.year.Raw() == "88" && c.month.Raw() == "09" && c.day.Raw() == "30") {
      return static_cast<int>(i + 1);
    }
  }
  return previous;
}

int QuarterOfWeek(int week, int anchorWeek) {
  // One extra week is absorbed at the anchor week: from there on, weeks count one less.
  const int shifted = week >= anchorWeek ? week - 1 : week;
  // Without an anchor week (or with the anchor at week 1) week 1 would fall before quarter 0;
  // it belongs to quarter 0. Integer division rounds toward zero, so negatives are caught here.
  if (shifted < 1) return 0;
  return (shifted - 1) / 13;
}

}  // namespace vt
