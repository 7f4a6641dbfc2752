/*
 * Picks the system the reports show as the tested one and the note beside its title. A copy kept
 * with the results wins, and the system files then serve only for comparison. Without a copy, the
 * system files' own entry is shown if it can be read.
 */
#include "results/tested_system.h"

#include "data/record_file.h"

namespace vt {

namespace {

// Encoding lets one byte comparison cover the system record and its rules.
std::vector<uint8_t> Records(const TradingSystem& system, const std::vector<Rule>& rules) {
  return EncodeTestedSystem({system, rules});
}

}  // namespace

TestedSystemView ResolveTestedSystem(const std::string& directory, int systemNumber,
                                     const std::optional<TestedSystemRecords>& copy) {
  TestedSystemView view;
  StoredSystem stored;
  const bool inFiles = ReadSystem(directory, systemNumber, stored).ok();
  if (!copy) {
    // match keeps its default kSame here, so the title gets no note.
    view.found = inFiles;
    view.system = std::move(stored);
    return view;
  }
  view.found = true;
  view.fromCopy = true;
  view.system = {copy->system, copy->rules};
  // The number may now belong to another system, so titles must agree too, trimmed so that padding
  // does not count.
  if (!inFiles || stored.system.title.Trimmed() != copy->system.title.Trimmed()) {
    view.match = CatalogueMatch::kDeleted;
  } else if (Records(stored.system, stored.rules) != Records(copy->system, copy->rules)) {
    view.match = CatalogueMatch::kChanged;
  }
  return view;
}

std::string CatalogueNote(CatalogueMatch match) {
  switch (match) {
    case CatalogueMatch::kSame:
      return "";
    case CatalogueMatch::kChanged:
      return "(changed in the system files since the test)";
    case CatalogueMatch::kDeleted:
      return "(no longer in the system files)";
  }
  return "";
}

std::string TestedSystemTitle(const TestedSystemView& view) {
  if (!view.found) return "";
  const std::string title = view.system.system.title.Trimmed();
  const std::string note = CatalogueNote(view.match);
  if (note.empty()) return title;
  // An untitled system shows the note alone, without the two separating spaces.
  return title.empty() ? note : title + "  " + note;
}

}  // namespace vt
