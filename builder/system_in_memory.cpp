#include "builder/system_in_memory.h"

#include <cstdio>

namespace vt {

void SystemInMemory::Clear() {
  *this = SystemInMemory();
}

void SystemInMemory::Load(const StoredSystem& stored, int number) {
  Clear();
  record = stored.system;
  isNew = false;
  systemNumber = number;
  std::size_t next = 0;
  for (int c = 1; c <= 4; ++c) {
    // The counts come from the record; a count beyond the class limit or beyond the rules read
    // is cut so that memory and counts agree.
    int count = record.ruleCount[c];
    if (count < 0) count = 0;
    if (count > kMaxRulesPerClass) count = kMaxRulesPerClass;
    int r = 0;
    for (; r < count && next < stored.rules.size(); ++r) rules[c][r + 1] = stored.rules[next++];
    // Rules past the limit of a class are skipped over, keeping the later classes in place.
    const int stated = stored.system.ruleCount[c] > 0 ? stored.system.ruleCount[c] : 0;
    for (int skip = r; skip < stated && next < stored.rules.size(); ++skip) ++next;
    record.ruleCount[c] = static_cast<int16_t>(r);
  }
}

StoredSystem SystemInMemory::ToStored() const {
  StoredSystem out;
  out.system = record;
  for (int c = 1; c <= 4; ++c) {
    for (int r = 1; r <= RuleCount(c); ++r) out.rules.push_back(rules[c][r]);
  }
  return out;
}

std::string TodayAsCreationDate(Console& console) {
  const Clock::Date d = console.Time().Today();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month % 100, d.day % 100, d.year % 10000);
  return buf;
}

}  // namespace vt
