// The rules of the tested system as the engine holds them: the stored fields plus what the test
// adds (market-wide flag, running-figure slots, ring buffers, last outcome), and their
// preparation before a test (warm-up weeks, history, slot numbering).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/results_files.h"
#include "data/status.h"
#include "data/system_records.h"
#include "systems/rule_codes.h"
#include "systems/system_files.h"

namespace vt {

// The figure a rule of a disabled class keeps: a moving-average sum, a variability sum of the
// stock's ranges, a window high or low with its ring; kGeneral: any other, or none.
enum class KeepStep : uint8_t { kGeneral, kAverage, kRangeSum, kRingHigh, kRingLow };

struct TestRule {
  Rule stored;              // the record as read from sys2db.vtd
  int action = 0;           // class 1 BUY .. 4 COVER SHORT
  bool marketWide = false;  // object 3, 6, 7, 8 or 9: the outcome does not depend on the stock
  bool usable = true;       // false for a rule whose fields cannot be evaluated (it never holds)
  int periodWeeks = 1;      // s: 13 for the quarterly variables, else 1
  int windowCount = 1;      // K = length / s, the values of the window
  int windowCount2 = 1;     // the same for length2 (two averages crossing)
  // Byte offset of the rule's variable in the stored weekly record when it is one of the
  // stock's own weekly fields (read without a fetch), −1 otherwise.
  int weeklyField = -1;
  int weeklyColumn = -1;  // WeeklyColumnOf(weeklyField), −1 without one
  // Running-figure slots of this test, 0 = none (numbered 1, 2, ... per table).
  int averageSlot = 0;  // averageSums (two averages: the length2 sum) and secondAverageSums
  int variabilitySlot = 0;
  int highSlot = 0;
  int lowSlot = 0;
  int ringIndex = 0;  // 0 = no ring; lack of trend: its high ring, the low one is ringIndex − 1
  bool keepsRunningFigure = false;
  // The one figure a usable rule on a weekly field of the stock moves on week by week, when
  // its class is disabled, by a step of its own (KeepStep); kGeneral for every other rule.
  KeepStep keepStep = KeepStep::kGeneral;
  bool lastOutcome = false;  // of a market-wide rule: reused once its class is settled in a week
};

struct RuleClass {
  int first = 0;  // index into SystemRules::rules
  int count = 0;
  bool hasRunningFigure = false;  // some rule keeps a moving average, sum or window extreme
};

struct SystemRules {
  int systemNumber = 0;
  TradingSystem system;
  std::vector<TestRule> rules;  // stored order: BUY rules, SELL, SELL SHORT, COVER SHORT
  RuleClass classes[5];         // [1] .. [4]
};

// The system's rules in stored order with their classes (LoadSystemRules on a system read).
SystemRules MakeSystemRules(const StoredSystem& stored, int systemNumber);
// The stored records of the system, as the results set keeps them.
TestedSystemRecords TestedRecords(const SystemRules& system);
// Reads system systemNumber of the catalogue of a directory.
Status LoadSystemRules(const std::string& directory, int systemNumber, SystemRules& out);

// What PrepareRules works out for a test.
struct PreparedRules {
  int warmUp = 0;            // first week in which every rule has its history
  int history = 0;           // weeks of history needed before the tested week
  int firstTradingWeek = 0;  // max(warmUp, firstWeek)
  int baseWeek = 1;          // max(1, firstWeek − history): the first week the working copy holds
  int averageSlots = 0;
  int variabilitySlots = 0;
  int highSlots = 0;
  int lowSlots = 0;
  int ringCount = 0;
  int ringLength = 0;  // K-max: values per ring
};

// Weeks before the evaluation week that a rule reads at most, its lag not included, by the
// look-back of its kind (systems/rule_codes.h); 0 for an unknown kind.
int WeeksReadBack(const TestRule& rule);

// Weeks before the tested week that a rule reads (its lag included), and the "need" that the
// warm-up and history are computed from.
int RuleNeed(const TestRule& rule);

// Why a rule cannot be evaluated ("unknown kind 99", "negative lag -3", ...), "" when it can.
// The rule's periodWeeks must be set. Such a rule never holds and reads nothing.
std::string RuleFault(const TestRule& rule);
// Sets what a test adds to a rule's stored fields (period, market-wide flag, usable, window
// counts) and clears its slots.
void PrepareRuleFields(TestRule& rule);

// The first week in which every usable rule has its history, and the rule that needs the most.
struct WarmUp {
  int week = 0;     // the warm-up: no rule is evaluated before this week
  int history = 0;  // weeks of history needed before the tested week
  int rule = -1;    // index into SystemRules::rules of the rule that sets the warm-up, −1 none
};
WarmUp WorkOutWarmUp(const SystemRules& system);

// "BUY rule 1", "COVER SHORT rule 3": a rule by its class and its place in the class.
std::string RuleName(const SystemRules& system, int index);
// One line for every rule that cannot be evaluated: "SELL rule 2 is ignored (it never holds):
// unknown kind 99".
std::vector<std::string> IgnoredRules(const SystemRules& system);

// The weekly columns (bit WeeklyColumnOf(field)) the prepared rules read values from: the
// rules' own weekly fields, and the high and low of a stock's price range.
unsigned WeeklyColumnsRead(const SystemRules& rules);

// Numbers the running-figure slots of the rules, works out warm-up, history and base week, and
// gives ring buffers to window rules while (rings × positions × (K-max + 1)) 4-byte values (the
// window's values and the ring's head) fit in ringBudgetBytes; the others compute their window
// high or low without a ring.
PreparedRules PrepareRules(SystemRules& rules, int firstWeek, int positions,
                           std::size_t ringBudgetBytes);

}  // namespace vt
