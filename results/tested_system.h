// The system a test ran, as the reports show it: the copy the results set carries (reptsys.vtd),
// compared with what the system files hold under its number today; for results written without
// the copy, the system files' system as before.
#pragma once

#include <optional>
#include <string>

#include "data/results_files.h"
#include "systems/system_files.h"

namespace vt {

enum class CatalogueMatch {
  kSame,     // the system files hold the tested system under its number
  kChanged,  // they hold a system of the same title with other records
  kDeleted   // they hold no system of that number, or another one
};

struct TestedSystemView {
  bool found = false;     // a system to show (the copy, or the system files' one)
  bool fromCopy = false;  // it is the results' copy
  StoredSystem system;
  CatalogueMatch match = CatalogueMatch::kSame;
};

// Resolves the tested system number `systemNumber` of results read from directory.
TestedSystemView ResolveTestedSystem(const std::string& directory, int systemNumber,
                                     const std::optional<TestedSystemRecords>& copy);

// What a report adds to the title: "" for kSame, else "(no longer in the system files)" or
// "(changed in the system files since the test)".
std::string CatalogueNote(CatalogueMatch match);
// The title with its note, as the report pages' subtitle ("" when no system is found).
std::string TestedSystemTitle(const TestedSystemView& view);

}  // namespace vt
