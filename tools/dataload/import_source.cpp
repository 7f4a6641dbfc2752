#include "tools/dataload/import_source.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <unordered_map>

#include "data/record_file.h"
#include "tools/dataload/calendar_days.h"
#include "tools/dataload/csv_reader.h"

namespace vt::dataload {

namespace {

namespace fs = std::filesystem;

constexpr int kNoDay = std::numeric_limits<int>::min();

// Looks up the named columns; a missing one is reported and gives false.
bool FindColumns(const CsvTable& table, std::initializer_list<const char*> names,
                 std::vector<int>& columns, ImportReport& report) {
  columns.clear();
  bool ok = true;
  for (const char* name : names) {
    const int c = table.Column(name);
    if (c < 0) {
      report.Error(table.fileName + ":1: missing column \"" + name + "\"");
      ok = false;
    }
    columns.push_back(c);
  }
  return ok;
}

bool GetNumber(const CsvTable& table, const CsvRow& row, int column, ImportReport& report,
               double& value) {
  const std::string_view text = table.Field(row, column);
  if (!ParseNumber(text, value)) {
    report.Error(table.Where(row.line) + "\"" + table.header[static_cast<std::size_t>(column)] +
                 "\" is not a number: \"" + std::string(text) + "\"");
    return false;
  }
  return true;
}

// An optional number column: empty gives fallback.
bool GetOptionalNumber(const CsvTable& table, const CsvRow& row, int column, double fallback,
                       ImportReport& report, double& value) {
  value = fallback;
  if (column < 0 || table.Field(row, column).empty()) return true;
  return GetNumber(table, row, column, report, value);
}

bool GetDate(const CsvTable& table, const CsvRow& row, int column, ImportReport& report, int& day) {
  const std::string_view text = table.Field(row, column);
  if (!ParseIsoDate(text, day)) {
    report.Error(table.Where(row.line) + "\"" + std::string(text) +
                 "\" is not a date (YYYY-MM-DD)");
    return false;
  }
  return true;
}

// Dates must rise strictly from row to row of a file.
bool CheckDateOrder(const CsvTable& table, const CsvRow& row, int previousDay, int day,
                    ImportReport& report) {
  if (previousDay == kNoDay) return true;
  if (day == previousDay) {
    report.Error(table.Where(row.line) + "date " + IsoDate(day) + " appears twice");
    return false;
  }
  if (day < previousDay) {
    report.Error(table.Where(row.line) + "date " + IsoDate(day) + " is out of order (after " +
                 IsoDate(previousDay) + ")");
    return false;
  }
  return true;
}

bool ReadTable(const std::string& folder, const std::string& name, CsvTable& table,
               ImportReport& report) {
  Status s = ReadCsvFile(JoinPath(folder, name), name, table);
  if (!s) {
    report.Error(s.message());
    return false;
  }
  return true;
}

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

bool ValidTicker(const std::string& t) {
  if (t.empty() || t.size() > 5) return false;
  return std::all_of(t.begin(), t.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
  });
}

void ReadImportIni(const std::string& folder, ImportSource& source, ImportReport& report) {
  const std::string path = JoinPath(folder, "import.ini");
  if (!FileExists(path)) return;
  std::vector<uint8_t> bytes;
  Status s = ReadFileBytes(path, bytes);
  if (!s) {
    report.Error("import.ini: " + s.message());
    return;
  }
  const std::string text(bytes.begin(), bytes.end());
  std::size_t pos = 0;
  int line = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string entry = text.substr(pos, end - pos);
    pos = end + 1;
    ++line;
    if (!entry.empty() && entry.back() == '\r') entry.pop_back();
    const std::size_t comment = entry.find_first_of("#;");
    if (comment != std::string::npos) entry.erase(comment);
    const std::size_t b = entry.find_first_not_of(" \t");
    if (b == std::string::npos || entry[b] == '[') continue;
    const std::size_t eq = entry.find('=');
    const std::string where = "import.ini:" + std::to_string(line) + ": ";
    if (eq == std::string::npos) {
      report.Error(where + "expected \"key = value\"");
      continue;
    }
    auto trim = [](std::string v) {
      const std::size_t f = v.find_first_not_of(" \t");
      const std::size_t l = v.find_last_not_of(" \t");
      return f == std::string::npos ? std::string() : v.substr(f, l - f + 1);
    };
    const std::string key = trim(entry.substr(0, eq));
    const std::string value = trim(entry.substr(eq + 1));
    if (EqualIgnoringCase(key, "adjusted")) {
      if (EqualIgnoringCase(value, "yes") || EqualIgnoringCase(value, "true") || value == "1") {
        source.adjusted = true;
      } else if (EqualIgnoringCase(value, "no") || EqualIgnoringCase(value, "false") ||
                 value == "0") {
        source.adjusted = false;
      } else {
        report.Error(where + "adjusted must be yes or no, not \"" + value + "\"");
      }
    } else {
      report.Error(where + "unknown setting \"" + key + "\"");
    }
  }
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
    double code = 0;
    if (!GetNumber(t, row, c[0], report, code)) continue;
    if (code != std::floor(code) || code < -32768 || code > 32767) {
      report.Error(t.Where(row.line) + "industry code must be a whole number from -32768 to 32767");
      continue;
    }
    if (!codes.insert(static_cast<int>(code)).second) {
      report.Error(t.Where(row.line) + "industry code " + std::to_string(static_cast<int>(code)) +
                   " appears twice");
      continue;
    }
    source.industries.push_back(
        {static_cast<int>(code), std::string(t.Field(row, c[1])), row.line});
  }
  if (t.rows.empty()) report.Error("industries.csv: no industries listed");
}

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
    StockSource stock;
    stock.ticker = Upper(std::string(t.Field(row, c[0])));
    stock.name = std::string(t.Field(row, c[1]));
    if (!ValidTicker(stock.ticker)) {
      report.Error(t.Where(row.line) + "ticker \"" + stock.ticker +
                   "\" must be 1 to 5 letters, digits, '.' or '-'");
      continue;
    }
    if (!tickers.insert(stock.ticker).second) {
      report.Error(t.Where(row.line) + "ticker " + stock.ticker + " appears twice");
      continue;
    }
    double code = 0;
    if (!GetNumber(t, row, c[2], report, code)) continue;
    if (code != std::floor(code) || !codes.count(static_cast<int>(code))) {
      report.Error(t.Where(row.line) + "industry " + std::string(t.Field(row, c[2])) + " of " +
                   stock.ticker + " is not in industries.csv");
      continue;
    }
    stock.industryCode = static_cast<int>(code);
    source.stocks.push_back(std::move(stock));
  }
  if (t.rows.empty()) report.Error("stocks.csv: no stocks listed");
}

void ReadIndexes(const std::string& folder, ImportSource& source, ImportReport& report) {
  CsvTable t;
  std::vector<int> c;
  if (!ReadTable(folder, "indexes.csv", t, report) ||
      !FindColumns(t, {"date", "sp500", "djia", "djta", "djua", "sp500_dividend"}, c, report)) {
    return;
  }
  int previous = kNoDay;
  for (const CsvRow& row : t.rows) {
    IndexRow r;
    bool ok = GetDate(t, row, c[0], report, r.day);
    ok = GetNumber(t, row, c[1], report, r.sp500) && ok;
    ok = GetNumber(t, row, c[2], report, r.djia) && ok;
    ok = GetNumber(t, row, c[3], report, r.djta) && ok;
    ok = GetNumber(t, row, c[4], report, r.djua) && ok;
    if (!t.Field(row, c[5]).empty()) {
      ok = GetNumber(t, row, c[5], report, r.sp500Dividend) && ok;
      r.hasDividend = true;
    }
    if (!ok) continue;
    if (r.sp500 <= 0 || r.djia <= 0 || r.djta <= 0 || r.djua <= 0 || r.sp500Dividend < 0) {
      report.Error(t.Where(row.line) + "index values must be above zero");
      continue;
    }
    if (!CheckDateOrder(t, row, previous, r.day, report)) continue;
    previous = r.day;
    source.indexes.push_back(r);
  }
  if (t.rows.empty()) report.Error("indexes.csv: no rows");
}

void ReadFundamentals(const std::string& folder, ImportSource& source, ImportReport& report) {
  if (!FileExists(JoinPath(folder, "fundamentals.csv"))) return;
  CsvTable t;
  std::vector<int> c;
  if (!ReadTable(folder, "fundamentals.csv", t, report) ||
      !FindColumns(t, {"ticker", "date", "eps", "shares"}, c, report)) {
    return;
  }
  std::unordered_map<std::string, StockSource*> byTicker;
  for (StockSource& s : source.stocks) byTicker[s.ticker] = &s;
  std::string ticker;
  StockSource* stock = nullptr;  // of the ticker (the rows of a stock usually follow each other)
  for (const CsvRow& row : t.rows) {
    const std::string_view field = t.Field(row, c[0]);
    if (stock == nullptr || !EqualIgnoringCase(field, ticker)) {
      ticker = Upper(std::string(field));
      const auto it = byTicker.find(ticker);
      stock = it != byTicker.end() ? it->second : nullptr;
    }
    if (stock == nullptr) {
      report.Error(t.Where(row.line) + "unknown ticker \"" + ticker + "\" (not in stocks.csv)");
      continue;
    }
    FundamentalRow f;
    bool ok = GetDate(t, row, c[1], report, f.day);
    ok = GetNumber(t, row, c[2], report, f.eps) && ok;
    ok = GetNumber(t, row, c[3], report, f.shares) && ok;
    if (!ok) continue;
    if (f.shares < 0) {
      report.Error(t.Where(row.line) + "shares must not be negative");
      continue;
    }
    std::vector<FundamentalRow>& list = stock->fundamentals;
    const int previous = list.empty() ? kNoDay : list.back().day;
    if (!CheckDateOrder(t, row, previous, f.day, report)) continue;
    list.push_back(f);
  }
}

void ReadPrices(const std::string& folder, bool adjusted, StockSource& stock,
                ImportReport& report) {
  CsvTable t;
  std::vector<int> c;
  if (!ReadTable(folder, stock.priceFile, t, report) ||
      !FindColumns(t, {"date", "high", "low", "close", "volume"}, c, report)) {
    return;
  }
  const int dividendColumn = t.Column("dividend");
  const int splitColumn = t.Column("split");
  int previous = kNoDay;
  int widened = 0;
  for (const CsvRow& row : t.rows) {
    PriceRow r;
    bool ok = GetDate(t, row, c[0], report, r.day);
    ok = GetNumber(t, row, c[1], report, r.high) && ok;
    ok = GetNumber(t, row, c[2], report, r.low) && ok;
    ok = GetNumber(t, row, c[3], report, r.close) && ok;
    ok = GetNumber(t, row, c[4], report, r.volume) && ok;
    ok = GetOptionalNumber(t, row, dividendColumn, 0, report, r.dividend) && ok;
    ok = GetOptionalNumber(t, row, splitColumn, 1, report, r.split) && ok;
    if (!ok) continue;
    if (r.high <= 0 || r.low <= 0 || r.close <= 0) {
      report.Error(t.Where(row.line) + "prices must be above zero");
      continue;
    }
    if (r.volume < 0 || r.dividend < 0) {
      report.Error(t.Where(row.line) + "volume and dividend must not be negative");
      continue;
    }
    if (r.split <= 0) {
      report.Error(t.Where(row.line) + "a split ratio must be above zero (2 for 2-for-1)");
      continue;
    }
    if (adjusted && r.split != 1) {
      report.Error(t.Where(row.line) +
                   "a split in an adjusted folder (import.ini says adjusted = yes)");
      continue;
    }
    if (r.low > r.high) {
      report.Error(t.Where(row.line) + "low is above high");
      continue;
    }
    if (r.close > r.high || r.close < r.low) {
      // Published data sometimes rounds the close outside the day's range: widen the range.
      r.high = std::max(r.high, r.close);
      r.low = std::min(r.low, r.close);
      ++widened;
    }
    if (!CheckDateOrder(t, row, previous, r.day, report)) continue;
    previous = r.day;
    stock.prices.push_back(r);
  }
  if (t.rows.empty()) report.Error(stock.priceFile + ": no rows");
  if (widened > 0) {
    report.Notice(stock.priceFile + ": " + std::to_string(widened) +
                  " rows whose close lay outside high-low were widened to hold it");
  }
}

// The price files of the folder: their names by upper-case stem.
bool ListPriceFiles(const std::string& folder, std::map<std::string, std::string>& files,
                    ImportReport& report) {
  std::error_code ec;
  const fs::path dir = fs::path(folder.empty() ? "." : folder) / "prices";
  if (!fs::is_directory(dir, ec)) {
    report.Error("prices/: folder not found");
    return false;
  }
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const fs::path p = entry.path();
    if (!EqualIgnoringCase(p.extension().string(), ".csv")) continue;
    files[Upper(p.stem().string())] = p.filename().string();
  }
  return true;
}

}  // namespace

void ReadImportSource(const std::string& folder, ImportSource& source, ImportReport& report) {
  source = ImportSource{};
  ReadImportIni(folder, source, report);
  ReadIndustries(folder, source, report);
  ReadStocks(folder, source, report);
  ReadIndexes(folder, source, report);
  ReadFundamentals(folder, source, report);
  std::map<std::string, std::string> files;
  if (!ListPriceFiles(folder, files, report)) return;
  source.pricesFolder = true;
  for (StockSource& stock : source.stocks) {
    auto it = files.find(stock.ticker);
    if (it == files.end()) continue;
    stock.priceFileName = it->second;
    stock.priceFile = "prices/" + it->second;
    files.erase(it);
  }
  for (const auto& [ticker, name] : files) {
    source.unknownPriceFiles.push_back("prices/" + name + ": unknown ticker " + ticker +
                                       " (not in stocks.csv)");
  }
}

void ReadStockPrices(const std::string& folder, bool adjusted, StockSource& stock,
                     ImportReport& report) {
  if (stock.priceFileName.empty()) {
    report.Error("prices/" + stock.ticker + ".csv: file not found (stock " + stock.ticker +
                 " of stocks.csv)");
    return;
  }
  ReadPrices(folder, adjusted, stock, report);
}

}  // namespace vt::dataload
