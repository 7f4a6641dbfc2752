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

// Every operation below first resolves a rewrite that was interrupted (leftover sys1db.tmp or
// sys2db.tmp: finished when the new rule file was already in place, else the temporaries are
// deleted and the originals stand), and creates missing system files empty.

// Scans the catalogue of a directory ("" = current). Missing files read as zero systems (and are
// created empty). Damaged files — a length that is not a whole number of records, a class count
// outside 0 .. 10, or rule counts whose sum disagrees with the rule records — are reported naming
// the file and the numbers ("sys2db.vtd: length 300 is not a multiple of the record length 196").
// Nothing is read past the data.
Status ScanCatalogue(const std::string& directory, Catalogue& catalogue);

// A system with its rules in stored order (Buy rules, Sell, Sell Short, Cover Short).
struct StoredSystem {
  TradingSystem system;
  std::vector<Rule> rules;
};
// Reads system systemNumber (1-based) and its rules; a number outside the catalogue is an error.
Status ReadSystem(const std::string& directory, int systemNumber, StoredSystem& out);

// In-place updates of one record (super/normal switch; retitling). The record must exist; a
// system record whose rule counts differ from the stored ones is refused, since counts change
// only together with the rule file.
Status WriteRuleInPlace(const std::string& directory, int ruleRecordNumber, const Rule& rule);
Status WriteSystemInPlace(const std::string& directory, int systemNumber,
                          const TradingSystem& system);

// A copy appended at the end: a new last catalogue record and the source's rules appended to
// the rule file. Returns the new system's number in newNumber. Both files are replaced through
// the temporaries like a rewrite, so an interruption never leaves rules without their system.
Status AppendSystem(const std::string& directory, const StoredSystem& system, int& newNumber);

// SystemFileRewrite: replaces the files by rewritten copies through sys1db.tmp and sys2db.tmp
// and renames, so that an interruption leaves either the old or the new files whole.
struct RewritePlan {
  enum class Kind { kDeleteSystem, kDeleteRule, kSaveSystem };
  Kind kind = Kind::kSaveSystem;
  int systemNumber = 0;  // the system deleted, changed or saved (0 = a new system)
  int ruleOrdinal = 0;   // kDeleteRule: 1-based position of the rule within the system
  // kSaveSystem: the catalogue record (stored as given: the caller keeps the title and
  // dateCreated of a modified system) and its rules in class order, as many as its counts say.
  // The record is written in place (or appended for a new system) in the same replacement.
  StoredSystem replacement;
  // Writes the temporaries only and leaves the system files as they were (the quick tour).
  bool temporariesOnly = false;
};
// kDeleteSystem drops the system and its rules (later systems move down one number);
// kDeleteRule drops one rule, lowers the count of its class and the window counts of the markers
// it carried (highSlot > 0: highWindowCount − 1, and so on, never below 0).
Status SystemFileRewrite(const std::string& directory, const RewritePlan& plan);

// Tests only: the next replacement of the system files stops with an error after the given step
// (1 sys2db.tmp written, 2 sys1db.tmp written, 3 sys2db.tmp renamed), as an interruption would.
void InterruptSystemFileRewriteForTesting(int afterStep);

}  // namespace vt
