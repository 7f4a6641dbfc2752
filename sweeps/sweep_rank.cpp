/*
 * Takes the rank figure out of result objects, checks that a rank key is usable, and keeps a
 * bounded list of the best tests. TopTests::Add receives result lines one by one and inserts each
 * at its place by RanksBefore, so the list is sorted at all times and Table can print it as it
 * stands. The figure lookup is shared by ranking, the key check and the extra columns, so they
 * agree on where a key is found.
 */
#include "sweeps/sweep_rank.h"

#include <algorithm>
#include <cstdio>

namespace vt {

namespace {

// A key of the result itself wins over the same key in its risk object. The pointer refers into
// the given result, so it is valid only while that object lives unchanged.
const nlohmann::ordered_json* Figure(const nlohmann::ordered_json& result, const std::string& key) {
  if (!result.is_object()) return nullptr;
  auto it = result.find(key);
  if (it != result.end()) return &*it;
  auto risk = result.find("risk");
  if (risk != result.end() && risk->is_object()) {
    auto r = risk->find(key);
    if (r != risk->end()) return &*r;
  }
  return nullptr;
}

std::string Compact(const nlohmann::ordered_json& j) {
  return j.is_string() ? j.get<std::string>() : j.dump();
}

std::string Fixed(const std::optional<double>& x) {
  if (!x) return "-";
  char text[40];
  std::snprintf(text, sizeof text, "%.2f", *x);
  return text;
}

}  // namespace

// A null or non-numeric figure yields nothing, which RanksBefore then places after the tests that
// have a value.
std::optional<double> RankValue(const nlohmann::ordered_json& result, const SweepRank& rank) {
  const nlohmann::ordered_json* f = Figure(result, rank.key);
  if (f == nullptr || !f->is_number()) return std::nullopt;
  return f->get<double>();
}

namespace {

// A figure to rank by: a number of the result or its risk object, or a null where a test may
// leave it undefined; not a date (a text, or null when there is none).
bool IsRankFigure(const std::string& key, const nlohmann::ordered_json& value) {
  // The name has to be tested because a missing date is null, and null is accepted as a figure.
  const bool date = key.size() > 4 && key.compare(key.size() - 4, 4, "Date") == 0;
  return !date && (value.is_number() || value.is_null());
}

}  // namespace

Status CheckRankKey(const nlohmann::ordered_json& sample, const SweepRank& rank) {
  const nlohmann::ordered_json* f = Figure(sample, rank.key);
  if (f != nullptr && IsRankFigure(rank.key, *f)) return Status::Ok();
  std::vector<std::string> known;
  const auto list = [&](const nlohmann::ordered_json& object) {
    for (auto it = object.begin(); it != object.end(); ++it) {
      // The duplicate test matters for a key present both in the result and in its risk object,
      // which would otherwise be listed twice.
      if (IsRankFigure(it.key(), *it) &&
          std::find(known.begin(), known.end(), it.key()) == known.end()) {
        known.push_back(it.key());
      }
    }
  };
  list(sample);
  if (sample.contains("risk") && sample["risk"].is_object()) list(sample["risk"]);
  std::string names;
  for (const std::string& k : known) names += (names.empty() ? "" : ", ") + k;
  return Status::Error("rank: \"" + rank.key + "\" is not a figure of the results (one of " +
                       names + "; \"-\" before it when larger is better)");
}

// Tests with a value come before those without, then the better value, then the lower run number.
// As long as run numbers differ, the last step settles ties, so the final list does not depend on
// the order in which tests are added.
bool RanksBefore(const RankedTest& a, const RankedTest& b, const SweepRank& rank) {
  if (a.value.has_value() != b.value.has_value()) return a.value.has_value();
  if (a.value && *a.value != *b.value) {
    return rank.largerIsBetter ? *a.value > *b.value : *a.value < *b.value;
  }
  return a.run < b.run;
}

std::string VariantText(const nlohmann::ordered_json& variant) {
  if (!variant.is_object() || variant.empty()) return "as stored";
  std::string text;
  for (auto it = variant.begin(); it != variant.end(); ++it) {
    text += (text.empty() ? "" : " ") + it.key() + "=" + it->dump();
  }
  return text;
}

void TopTests::Add(const nlohmann::ordered_json& line) {
  if (count_ == 0) return;
  Entry e;
  e.ranked.run = line.value("run", uint64_t{0});
  if (line.contains("result")) e.ranked.value = RankValue(line["result"], rank_);
  const auto before = [&](const Entry& a, const Entry& b) {
    return RanksBefore(a.ranked, b.ranked, rank_);
  };
  // When the list is full, a test that does not beat the last entry is dropped here, before its
  // texts and figures are built.
  if (best_.size() == count_ && !before(e, best_.back())) return;
  e.system = line.contains("system") ? Compact(line["system"]) : "";
  e.variant = line.contains("variant") ? VariantText(line["variant"]) : "";
  e.universe = line.contains("universe") ? Compact(line["universe"]) : "";
  e.timeframe = line.contains("timeframe") ? Compact(line["timeframe"]) : "";
  // A missing figure is stored as an empty entry instead of being skipped, since readers find
  // figures by their index in kBestTestFigures.
  for (const char* key : kBestTestFigures) {
    const nlohmann::ordered_json* f =
        line.contains("result") ? Figure(line["result"], key) : nullptr;
    e.figures.push_back(f != nullptr && f->is_number() ? std::optional(f->get<double>())
                                                       : std::nullopt);
  }
  // std::move is just a cast here, so e is still intact while upper_bound compares it, whichever
  // argument is evaluated first.
  best_.insert(std::upper_bound(best_.begin(), best_.end(), e, before), std::move(e));
  // Insertion may take the list one past its limit; the last entry, now the worst, makes room.
  if (best_.size() > count_) best_.pop_back();
}

std::string TopTests::Table() const {
  std::vector<std::vector<std::string>> rows;
  // The net profit beside the rank figure, unless it is the rank figure.
  const bool netProfit = rank_.key != "netProfit";
  rows.push_back({"#", "run", "system", "variant", "universe", "timeframe", rank_.key});
  if (netProfit) rows[0].push_back("netProfit");
  for (std::size_t i = 0; i < best_.size(); ++i) {
    const Entry& e = best_[i];
    rows.push_back({std::to_string(i + 1), std::to_string(e.ranked.run), e.system, e.variant,
                    e.universe, e.timeframe, Fixed(e.ranked.value)});
    // Index 0 has to match the "netProfit" heading, so this column depends on the order of
    // kBestTestFigures.
    if (netProfit) rows.back().push_back(Fixed(e.figures[0]));
  }
  // Columns as wide as their widest cell; figures right-aligned.
  std::vector<std::size_t> widths(rows[0].size(), 0);
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      // Columns 0 to 2 are place, run and system; from 6 on come the rank figure and net profit.
      // The four text columns between are padded on the right.
      const bool right = c <= 2 || c >= 6;
      const std::string pad(widths[c] - row[c].size(), ' ');
      line += (c == 0 ? "" : "  ") + (right ? pad + row[c] : row[c] + pad);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

}  // namespace vt
