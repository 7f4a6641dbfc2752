// The variants of a system in a sweep: the cartesian product of the grids that name it, each
// variant a copy of the stored system in memory with those rule fields changed and the changed
// rules' sentences composed anew. The stored files are never touched.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/status.h"
#include "data/test_settings.h"
#include "sweeps/sweep_file.h"
#include "systems/system_files.h"

namespace vt {

// The bounds a grid's values must keep for the rule it varies (as entered: lengths and lags in
// the rule's periods, the value as stored with its sign). usable false: the rule's kind has no
// such field.
struct FieldBounds {
  bool usable = false;
  double lowest = 0;
  double highest = 0;
  bool whole = true;  // lengths and lags are whole numbers
};
FieldBounds BoundsOfField(const Rule& rule, int ruleClass, SweepField field);

// The grids of one system and how its variants are numbered: variant 0 .. count − 1, the last
// grid's value changing fastest (as nested loops over the grids in the order written).
class SystemVariants {
 public:
  SystemVariants() = default;
  SystemVariants(const StoredSystem& stored, std::vector<const SweepGrid*> grids);

  uint64_t Count() const { return count_; }
  // The variant's copy of the system.
  StoredSystem Make(uint64_t variant) const;
  // The copy with every varied length, second length and lag at its largest value: the variant
  // that reads furthest back (its history is the most any variant needs).
  StoredSystem Widest() const;
  // {"BUY 1 length": 10, ...}; an empty object for a system that is not varied.
  nlohmann::ordered_json Describe(uint64_t variant) const;
  const StoredSystem& Stored() const { return stored_; }
  // The test settings of the variant: base with the values of the settings grids in place; an
  // error names the settings that the values make impossible together.
  Status Settings(const TestSettings& base, uint64_t variant, TestSettings& out) const;

 private:
  double ValueOf(std::size_t grid, uint64_t variant) const;

  StoredSystem stored_;
  std::vector<const SweepGrid*> grids_;
  std::vector<uint64_t> strides_;  // variants per step of each grid
  uint64_t count_ = 1;
};

// Checks the grids against the stored systems (systems[i] is the stored system of file.systems[i]):
// the rule exists in its class, the rule's kind has the field, and every value is within the
// field's bounds. Messages name the grid ("vary[0].rule: ...").
Status CheckGrids(const SweepFile& file, const std::vector<StoredSystem>& systems);

// The number to show for a grid value: a whole number as an integer.
nlohmann::ordered_json GridNumber(double value);

}  // namespace vt
