// The system files: the catalogue sys1db.vtd (one TradingSystem per system) and the rule file
// sys2db.vtd (the rules of system 1, then 2, ..., each system's in class order). Every writer
// keeps the invariant: rule records = sum of all rule counts.
#pragma once

#include <string>
#include <vector>

#include "data/status.h"
#include "data/system_records.h"

namespace vt {

inline constexpr const char* kCatalogueFile = "sys1db.vtd";
inline constexpr const char* kRuleFile = "sys2db.vtd";
inline constexpr const char* kCatalogueTemporary = "sys1db.tmp";
inline constexpr const char* kRuleTemporary = "sys2db.tmp";

struct CatalogueEntry {
  TradingSystem system;
  int firstRuleRecord = 1;  // 1 + the rule counts of the systems before
};

struct Catalogue {
  std::vector<CatalogueEntry> systems;  // system s at [s − 1]
  int totalRuleRecords = 0;             // records in sys2db.vtd
};

// Scans the catalogue of a directory ("" = current). Missing files read as zero systems (and are
// created empty). Damaged files — a length that is not a whole number of records, or rule counts
// that disagree with the rule file — are reported naming the file and the fault.
Status ScanCatalogue(const std::string& directory, Catalogue& catalogue);

// A system with its rules in stored order (Buy rules, Sell, Sell Short, Cover Short).
struct StoredSystem {
  TradingSystem system;
  std::vector<Rule> rules;
};
Status ReadSystem(const std::string& directory, int systemNumber, StoredSystem& out);

// In-place updates of one record.
Status WriteRuleInPlace(const std::string& directory, int ruleRecordNumber, const Rule& rule);
Status WriteSystemInPlace(const std::string& directory, int systemNumber,
                          const TradingSystem& system);

// A copy appended at the end: a new last catalogue record and the source's rules appended to
// the rule file. Returns the new system's number in newNumber.
Status AppendSystem(const std::string& directory, const StoredSystem& system, int& newNumber);

// SystemFileRewrite: replaces the files by rewritten copies through sys1db.tmp and sys2db.tmp
// and renames, so that an interruption leaves either the old or the new files whole.
struct RewritePlan {
  enum class Kind { kDeleteSystem, kDeleteRule, kSaveSystem };
  Kind kind = Kind::kSaveSystem;
  int systemNumber = 0;      // the system deleted, changed or saved (0 = a new system)
  int ruleOrdinal = 0;       // kDeleteRule: 1-based position of the rule within the system
  StoredSystem replacement;  // kSaveSystem: the system record and rules to store
  // Writes the temporaries only and leaves the system files as they were (the quick tour).
  bool temporariesOnly = false;
};
Status SystemFileRewrite(const std::string& directory, const RewritePlan& plan);

}  // namespace vt
