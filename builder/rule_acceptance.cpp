#include "builder/rule_acceptance.h"

#include <string>

namespace vt {

int DeriveKind(int fromMenu, int item) {
  return std::stoi(std::to_string(fromMenu) + std::to_string(item));
}

int BackUpTarget(int menu, int variable, int fromMenu) {
  switch (menu) {
    case 1: return -1;
    case 2: return 1;
    case 3: return 2;
    case 4: return 2;
    case 5: return 4;
    case 6: return variable == 10 ? 2 : 3;
    case 7: return 6;
    case 8: return 2;
    case 9: return 6;
    case 10: return 2;
    case 11: return 3;
    case 12: return 6;
    case 13: return 4;
    case 14: return 6;
    case 15: return fromMenu;
    case 16: return 15;
    case 17: return 14;
    case 18: return 7;
    case 19: return 9;
    case 20: return 6;
    default: return 1;
  }
}

void KeepMarkersOfKind(Rule& rule) {
  const int k = rule.kind;
  const bool average = k == 72 || k == 73 || (k >= 181 && k <= 184);
  const bool high = k == 121 || (k == 91 && rule.highLow == 1) || k == 191 || k == 193;
  const bool low = k == 121 || (k == 91 && rule.highLow == 2) || k == 192 || k == 194;
  rule.averageSlot = average ? (rule.averageSlot > 0 ? rule.averageSlot : 1) : 0;
  rule.variabilitySlot = k == 122 ? (rule.variabilitySlot > 0 ? rule.variabilitySlot : 1) : 0;
  rule.highSlot = high ? (rule.highSlot > 0 ? rule.highSlot : 1) : 0;
  rule.lowSlot = low ? (rule.lowSlot > 0 ? rule.lowSlot : 1) : 0;
  if (k == 121 || k == 191 || k == 193) rule.highLow = 1;
  if (k == 192 || k == 194) rule.highLow = 2;
  if (!high && !low) rule.highLow = 0;
  if (k != 73) rule.length2 = 0;
}

void AcceptRule(SystemInMemory& system, int ruleClass, std::string_view storedText,
                bool quarterly) {
  TradingSystem& rec = system.record;
  const int r = rec.ruleCount[ruleClass] + 1;
  Rule& rule = system.rules[ruleClass][r];
  rule.text.Assign(storedText);
  rec.ruleCount[ruleClass] = static_cast<int16_t>(r);

  KeepMarkersOfKind(rule);
  if (rule.averageSlot > 0) rule.averageSlot = ++rec.averageCount;
  if (rule.variabilitySlot > 0) rule.variabilitySlot = ++rec.variabilityCount;
  if (rule.kind == 121) {
    ++rec.highWindowCount;
    ++rec.lowWindowCount;
  } else {
    if (rule.highSlot > 0) rule.highSlot = ++rec.highWindowCount;
    if (rule.lowSlot > 0) rule.lowSlot = ++rec.lowWindowCount;
  }

  if (quarterly) {
    rule.length = static_cast<int16_t>(rule.length * 13);
    rule.length2 = static_cast<int16_t>(rule.length2 * 13);
    rule.lag = static_cast<int16_t>(rule.lag * 13);
    rule.periodWeeks = 13;
  } else {
    rule.periodWeeks = 1;
  }
}

}  // namespace vt
