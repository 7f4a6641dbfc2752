/*
 * Reads the CSV tables of an import folder into an ImportSource and puts faults into the report
 * instead of stopping at the first one. The order of the readers matters: stocks are checked
 * against the industry codes already read, and fundamentals and price files are then matched to
 * the stocks by upper-case ticker. A faulty row is dropped and reading goes on with the next, so
 * that one run can list many faults. Prices come later, one stock at a time, through the file name
 * that the first pass left in each stock.
 */
#include "tools/dataload/import_source.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "data/record_file.h"
#include "text/utf8.h"
#include "tools/dataload/calendar_days.h"
#include "tools/dataload/csv_fields.h"
#include "tools/dataload/csv_reader.h"
#include "tools/dataload/import_ini.h"
#include "tools/dataload/price_spikes.h"

namespace vt::dataload {

namespace {

namespace fs = std::filesystem;

// On failure the callers' || chains skip the column lookup, so a table that cannot be read adds
// this one error and no complaints about its columns.
bool ReadTable(const std::string& folder, const std::string& name, CsvTable& table,
               ImportReport& report) {
  Status s = ReadCsvFile(JoinPath(folder, name), name, table);
  if (!s) {
    report.Error(s.message());
    return false;
  }
  return true;
}

// Changes ASCII letters only, so the bytes of other UTF-8 characters pass unchanged. Tickers from
// stocks.csv, fundamentals.csv and the price file names all go through here, which is what lets
// them be compared as plain strings.
std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// Expects text that has been through Upper: "ibm" fails here, "IBM" passes.
bool ValidTicker(const std::string& t) {
  if (t.empty() || t.size() > 5) return false;
  return std::all_of(t.begin(), t.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
  });
}

// Empty text counts as UTF-8. The loop relies on a valid step having a length above zero, or it
// would not end.
bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    const Utf8Step step = DecodeUtf8(text);
    if (!step.valid) return false;
    text.remove_prefix(step.length);
  }
  return true;
}

// Names are stored in code page 437 from UTF-8; other bytes become '?'.
void NoticeNameNotUtf8(const CsvTable& t, const CsvRow& row, const std::string& whose,
                       std::string_view name, ImportReport& report) {
  if (IsUtf8(name)) return;
  report.Notice(t.Where(row.line) + "the name of " + whose +
                " is not UTF-8 text: its other characters are stored as '?' (save the file as "
                "UTF-8)");
}

void ReadIndustries(const std::string& folder, ImportSource& source, ImportReport& report) {
  CsvTable t;
  std::vector<int> c;
  if (!ReadTable(folder, "industries.csv", t, report) ||
      !FindColumns(t, {"code", "name"}, c, report)) {
    return;
  }
  std::set<int> codes;
  for (const CsvRow& row : t.rows) {
    if (!FitsHeader(t, row, report)) continue;
    double code = 0;
    if (!GetNumber(t, row, c[0], report, code)) continue;
    // The group lists show a code in three columns and take two typed digits.
    if (code != std::floor(code) || code < 1 || code > 99) {
      report.Error(t.Where(row.line) + "industry code " + Quoted(t.Field(row, c[0])) +
                   " must be a whole number from 1 to 99 (the group lists show and take codes "
                   "of two digits)");
      continue;
    }
    // The cast is exact, since fractions and values outside 1 to 99 were turned away above. The
    // first row with a code keeps it, and a later one is an error.
    if (!codes.insert(static_cast<int>(code)).second) {
      report.Error(t.Where(row.line) + "industry code " + std::to_string(static_cast<int>(code)) +
                   " appears twice");
      continue;
    }
    const std::string_view name = t.Field(row, c[1]);
    NoticeNameNotUtf8(t, row, "industry " + std::to_string(static_cast<int>(code)), name, report);
    source.industries.push_back({static_cast<int>(code), std::string(name), row.line});
  }
  // Looks at the rows of the file, not at those accepted, so a file with nothing but faulty rows
  // is not also reported as empty.
  if (t.rows.empty()) report.Error("industries.csv: no industries listed");
}

// Needs source.industries filled first. When the only row of an industry was rejected, the stocks
// that name its code are reported here as well.
void ReadStocks(const std::string& folder, ImportSource& source, ImportReport& report) {
  CsvTable t;
  std::vector<int> c;
  if (!ReadTable(folder, "stocks.csv", t, report) ||
      !FindColumns(t, {"ticker", "name", "industry"}, c, report)) {
    return;
  }
  std::set<int> codes;
  for (const IndustrySource& i : source.industries) codes.insert(i.code);
  std::set<std::string> tickers;
  for (const CsvRow& row : t.rows) {
    if (!FitsHeader(t, row, report)) continue;
    StockSource stock;
    stock.ticker = Upper(std::string(t.Field(row, c[0])));
    stock.name = std::string(t.Field(row, c[1]));
    if (!ValidTicker(stock.ticker)) {
      report.Error(t.Where(row.line) + "ticker " + Quoted(stock.ticker) +
                   " must be 1 to 5 letters, digits, '.' or '-'");
      continue;
    }
    // The ticker is already in upper case, so "ibm" and "IBM" count as the same one. It is taken
    // before the industry is checked: a second row is a duplicate even if the first is dropped
    // further down.
    if (!tickers.insert(stock.ticker).second) {
      report.Error(t.Where(row.line) + "ticker " + stock.ticker + " appears twice");
      continue;
    }
    double code = 0;
    if (!GetNumber(t, row, c[2], report, code)) continue;
    // The test for a whole number has to come first: the cast would cut 12.5 to 12, which may well
    // be a listed code.
    if (code != std::floor(code) || !codes.count(static_cast<int>(code))) {
      report.Error(t.Where(row.line) + "industry " + std::string(t.Field(row, c[2])) + " of " +
                   stock.ticker + " is not in industries.csv");
      continue;
    }
    NoticeNameNotUtf8(t, row, stock.ticker, stock.name, report);
    stock.industryCode = static_cast<int>(code);
    source.stocks.push_back(std::move(stock));
  }
  if (t.rows.empty()) report.Error("stocks.csv: no stocks listed");
}

void ReadIndexes(const std::string& folder, ImportSource& source, ImportReport& report) {
  CsvTable t;
  std::vector<int> c;
  int dividendColumn = -1;
  if (!ReadTable(folder, "indexes.csv", t, report) ||
      !FindColumns(t, {"date", "sp500", "djia", "djta", "djua"}, c, report) ||
      !FindOptionalColumn(t, "sp500_dividend", dividendColumn, report)) {
    return;
  }
  // Runs parallel to source.indexes, one file line for each row kept, so the two must be added to
  // together.
  std::vector<int> lines;
  EmptyRows empty;
  for (const CsvRow& row : t.rows) {
    if (!FitsHeader(t, row, report)) continue;
    if (HoldsNoValue(row, c[0])) {
      empty.Add(row.line);
      continue;
    }
    IndexRow r;
    r.line = row.line;
    bool ok = GetDate(t, row, c[0], report, r.day);
    // The call stands before "&& ok" so that it runs even after an earlier field has failed, and
    // one pass reports the faults of all fields in the row. With the operands swapped, the first
    // fault would hide the others.
    ok = GetNumber(t, row, c[1], report, r.sp500) && ok;
    ok = GetNumber(t, row, c[2], report, r.djia) && ok;
    ok = GetNumber(t, row, c[3], report, r.djta) && ok;
    ok = GetNumber(t, row, c[4], report, r.djua) && ok;
    // An empty field leaves hasDividend false, which keeps a rate that was not given apart from a
    // given rate of 0.
    if (dividendColumn >= 0 && !IsMissing(t.Field(row, dividendColumn))) {
      ok = GetNumber(t, row, dividendColumn, report, r.sp500Dividend) && ok;
      r.hasDividend = true;
    }
    if (!ok) continue;
    if (r.sp500 <= 0 || r.djia <= 0 || r.djta <= 0 || r.djua <= 0 || r.sp500Dividend < 0) {
      report.Error(t.Where(row.line) + "index values must be above zero");
      continue;
    }
    lines.push_back(row.line);
    source.indexes.push_back(r);
  }
  PutInDateOrder(t.fileName, source.indexes, lines, report);
  empty.Report(t.fileName, report);
  if (t.rows.empty()) report.Error("indexes.csv: no rows");
}

void ReadFundamentals(const std::string& folder, ImportSource& source, ImportReport& report) {
  // The file is optional: without it the stocks simply have no fundamentals, and no error is
  // raised.
  if (!FileExists(JoinPath(folder, "fundamentals.csv"))) return;
  CsvTable t;
  std::vector<int> c;
  int announcedColumn = -1;
  if (!ReadTable(folder, "fundamentals.csv", t, report) ||
      !FindColumns(t, {"ticker", "date", "eps", "shares"}, c, report) ||
      !FindOptionalColumn(t, "announced", announcedColumn, report)) {
    return;
  }
  // Holds pointers into source.stocks, so that vector must not grow or be reordered while this
  // function runs.
  std::unordered_map<std::string, StockSource*> byTicker;
  for (StockSource& s : source.stocks) byTicker[s.ticker] = &s;
  std::unordered_map<const StockSource*, std::vector<int>> lines;
  std::string ticker;
  StockSource* stock = nullptr;  // of the ticker (the rows of a stock usually follow each other)
  for (const CsvRow& row : t.rows) {
    if (!FitsHeader(t, row, report)) continue;
    const std::string_view field = t.Field(row, c[0]);
    // Looks the ticker up only when it differs from the previous row's, or when that row's ticker
    // was unknown. The comparison ignores case because the field is still as typed, while the kept
    // ticker is in upper case.
    if (stock == nullptr || !EqualIgnoringCase(field, ticker)) {
      ticker = Upper(std::string(field));
      const auto it = byTicker.find(ticker);
      stock = it != byTicker.end() ? it->second : nullptr;
    }
    if (stock == nullptr) {
      report.Error(t.Where(row.line) + "unknown ticker " + Quoted(ticker) + " (not in stocks.csv)");
      continue;
    }
    FundamentalRow f;
    bool ok = GetDate(t, row, c[1], report, f.day);
    ok = GetNumber(t, row, c[2], report, f.eps) && ok;
    ok = GetNumber(t, row, c[3], report, f.shares) && ok;
    // The day the figures were published, when the file says (an empty field: not known).
    if (announcedColumn >= 0 && !IsMissing(t.Field(row, announcedColumn))) {
      ok = GetDate(t, row, announcedColumn, report, f.announced) && ok;
      f.hasAnnounced = true;
    }
    if (!ok) continue;
    // Zero shares are accepted, and earnings have no sign check, so a quarter with a loss is
    // valid.
    if (f.shares < 0) {
      report.Error(t.Where(row.line) + "shares must not be negative");
      continue;
    }
    // Needs hasAnnounced, because without it announced is still 0 and says nothing about a date.
    // Publication on the same day as the figures is allowed.
    if (f.hasAnnounced && f.announced < f.day) {
      report.Error(t.Where(row.line) + "announced before the date of its figures");
      continue;
    }
    stock->fundamentals.push_back(f);
    lines[stock].push_back(row.line);
  }
  // The rows of different stocks may be mixed in the file, so each stock's rows are put in order
  // by themselves, with the line list gathered under the same pointer.
  for (StockSource& s : source.stocks) {
    if (!s.fundamentals.empty()) PutInDateOrder(t.fileName, s.fundamentals, lines[&s], report);
  }
}

// Rows are appended to stock.prices, which must therefore be empty on entry. priceFile must
// already be set, as it names the file to open.
void ReadPrices(const std::string& folder, bool adjusted, StockSource& stock,
                ImportReport& report) {
  CsvTable t;
  std::vector<int> c;
  int dividendColumn = -1, splitColumn = -1;
  if (!ReadTable(folder, stock.priceFile, t, report) ||
      !FindColumns(t, {"date", "high", "low", "close", "volume"}, c, report) ||
      !FindOptionalColumn(t, "dividend", dividendColumn, report) ||
      !FindOptionalColumn(t, "split", splitColumn, report)) {
    return;
  }
  std::vector<int> lines;
  lines.reserve(t.rows.size());
  stock.prices.reserve(t.rows.size());
  EmptyRows empty;
  int widened = 0;
  for (const CsvRow& row : t.rows) {
    if (!FitsHeader(t, row, report)) continue;
    if (HoldsNoValue(row, c[0])) {
      empty.Add(row.line);
      continue;
    }
    PriceRow r;
    r.line = row.line;
    bool ok = GetDate(t, row, c[0], report, r.day);
    ok = GetNumber(t, row, c[1], report, r.high) && ok;
    ok = GetNumber(t, row, c[2], report, r.low) && ok;
    ok = GetNumber(t, row, c[3], report, r.close) && ok;
    ok = GetNumber(t, row, c[4], report, r.volume) && ok;
    ok = GetOptionalNumber(t, row, dividendColumn, 0, report, r.dividend) && ok;
    ok = GetSplit(t, row, splitColumn, report, r.split) && ok;
    if (!ok) continue;
    if (r.high <= 0 || r.low <= 0 || r.close <= 0) {
      report.Error(t.Where(row.line) + "prices must be above zero");
      continue;
    }
    if (r.volume < 0 || r.dividend < 0) {
      report.Error(t.Where(row.line) + "volume and dividend must not be negative");
      continue;
    }
    if (r.split < 0) {
      report.Error(t.Where(row.line) + "a split ratio must be above zero (2 for 2-for-1)");
      continue;
    }
    // A split column may still be present in an adjusted folder as long as its ratios are 1, which
    // means no split.
    if (adjusted && r.split != 1) {
      report.Error(t.Where(row.line) +
                   "a split in an adjusted folder (import.ini says adjusted = yes)");
      continue;
    }
    // Has to come before the widening below, which would hide the fault: high 8, low 10 and close
    // 9 would turn into a range of 9 to 9 and pass.
    if (r.low > r.high) {
      report.Error(t.Where(row.line) + "low is above high");
      continue;
    }
    if (r.close > r.high || r.close < r.low) {
      // Published data sometimes rounds the close outside the day's range: widen the range.
      r.high = std::max(r.high, r.close);
      // Only one bound really moves: with high 50, low 48 and close 50.02, the high becomes 50.02
      // and the low stays at 48.
      r.low = std::min(r.low, r.close);
      ++widened;
    }
    lines.push_back(row.line);
    stock.prices.push_back(r);
  }
  // Must be worked out before the rows are put in date order, while the first and last rows still
  // show whether the file runs from newest to oldest.
  const bool falling =
      stock.prices.size() > 1 && stock.prices.front().day > stock.prices.back().day;
  PutInDateOrder(t.fileName, stock.prices, lines, report);
  if (t.rows.empty()) report.Error(stock.priceFile + ": no rows");
  // ok() covers the whole report passed in, so an error of another stock in the same report would
  // switch off the spike check for this one.
  if (report.ok()) {
    // The prices now ascend, but the line numbers of a newest-first file are still in file order.
    // Reversing them pairs each price with its own line again for the warnings.
    if (falling) std::reverse(lines.begin(), lines.end());
    WarnOfPriceSpikes(t.fileName, stock.prices, lines, report);
  }
  if (widened > 0) {
    report.Notice(stock.priceFile + ": " + std::to_string(widened) +
                  " rows whose close lay outside high-low were widened to hold it");
  }
  empty.Report(t.fileName, report);
}

// The price files of the folder: their names by upper-case stem. Hidden files (".name", as
// other systems leave beside a folder's files) and folders are not price files; two files of
// one ticker are an error. False when there is no prices/ folder.
bool ListPriceFiles(const std::string& folder, std::map<std::string, std::string>& files,
                    ImportReport& report) {
  std::error_code ec;
  // An empty folder name stands for the current directory.
  const fs::path dir = fs::path(folder.empty() ? "." : folder) / "prices";
  if (!fs::is_directory(dir, ec)) {
    report.Error("prices/: folder not found");
    return false;
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const fs::path p = entry.path();
    const std::string name = p.filename().string();
    // The extension is compared without regard to case, so "IBM.CSV" is a price file too.
    if (name.front() == '.' || !EqualIgnoringCase(p.extension().string(), ".csv")) continue;
    if (entry.is_directory(ec)) continue;
    names.push_back(name);
  }
  // A directory is listed in no particular order. Sorting makes the choice between two files of
  // one ticker, and the wording of the error, the same on every run.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string ticker = Upper(fs::path(name).stem().string());
    // emplace keeps the entry that is already there: of "IBM.csv" and "ibm.csv" the first in byte
    // order, "IBM.csv", stays, and the error names both.
    const auto [it, added] = files.emplace(ticker, name);
    if (!added) {
      report.Error("prices/" + it->second + " and prices/" + name + " are both price files of " +
                   ticker);
    }
  }
  return true;
}

}  // namespace

void ReadImportSource(const std::string& folder, ImportSource& source, ImportReport& report) {
  // Resets everything the caller may have set, publishedLagWeeks included, so such options have to
  // be set after this call.
  source = ImportSource{};
  ReadImportIni(folder, source.adjusted, report);
  ReadIndustries(folder, source, report);
  ReadStocks(folder, source, report);
  ReadIndexes(folder, source, report);
  ReadFundamentals(folder, source, report);
  std::map<std::string, std::string> files;
  if (!ListPriceFiles(folder, files, report)) return;
  source.pricesFolder = true;
  for (StockSource& stock : source.stocks) {
    auto it = files.find(stock.ticker);
    // Not an error yet: the empty priceFileName is the mark by which ReadStockPrices reports the
    // missing file.
    if (it == files.end()) continue;
    stock.priceFileName = it->second;
    stock.priceFile = "prices/" + it->second;
    // A matched file is taken out of the map, so what remains after the loop belongs to no stock.
    // No two stocks can claim the same file, because ReadStocks rejects repeated tickers.
    files.erase(it);
  }
  // These go into the source and not into the report, which can thus still be ok() here. The
  // caller has to report them.
  for (const auto& [ticker, name] : files) {
    source.unknownPriceFiles.push_back("prices/" + name + ": unknown ticker " + ticker +
                                       " (not in stocks.csv)");
  }
}

void ReadStockPrices(const std::string& folder, bool adjusted, StockSource& stock,
                     ImportReport& report) {
  // Relies on ReadImportSource having matched the files. No file name was found, so the message
  // builds the expected one from the ticker.
  if (stock.priceFileName.empty()) {
    report.Error("prices/" + stock.ticker + ".csv: file not found (stock " + stock.ticker +
                 " of stocks.csv)");
    return;
  }
  ReadPrices(folder, adjusted, stock, report);
}

}  // namespace vt::dataload
