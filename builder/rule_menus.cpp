// The steps of the dialogue before and after the calculation: the class of the rule, its
// variable and object, the kind of exit, the lag and the super/normal status with the rule's
// acceptance.
#include <cmath>

#include "builder/calculation_leaves.h"
#include "builder/dialogue_steps.h"
#include "builder/rule_acceptance.h"
#include "platform/console.h"
#include "systems/rule_text.h"

namespace vt {

namespace {

using Object = DataObject;
using Variable = DataVariable;

// The period of the rule's data and its word.
void SetPeriod(RuleDraft& d, Period period) {
  d.period = period;
  d.periodWord = d.basePeriodWord = period == Period::kQuarter ? "quarter" : "week";
}

void SetVariable(RuleDraft& d, Rule& rule, const char* word, const char* unit, Variable variable) {
  d.variableWord = word;
  d.unitText = unit;
  SetPeriod(d, PeriodOf(variable));
  rule.variable = ToStored(variable);
}

// The status and the prompt on row 24; when the two do not fit one row, the prompt goes to row
// 25 in place of the key bar (only Enter and F10 act while it waits), so that row 23, the
// construction window's bottom edge, stays whole.
void ShowStatusAndPrompt(BuilderScreen& s, const std::string& status, const std::string& prompt) {
  if (static_cast<int>(status.size() + prompt.size()) <= 80) {
    WriteRow24(s, status);
    WriteAtCursor(s, prompt);
    return;
  }
  PrintScreenRow(s, status, 24, 0);
  PrintScreenRow(s, prompt, 25, 0);
}

// Acceptance of a completed rule, its status line shown; returns menu 1 either way.
int Accept(DialogueTools& t, RuleDraft& d, const std::string& status) {
  BuilderScreen& s = t.screen;
  const Rule& rule = t.RuleOf(d);
  const std::string stored = d.lagPrefix + d.sentence;
  ConstructionWindow(s, (rule.isSuper == -1 ? "*" : "") + stored);
  if (s.tour) {
    ShowStatusAndPrompt(s, status, "Rule successfully built - any key to continue");
    TourWait(s);
  } else {
    ShowStatusAndPrompt(s, status, "Hit Enter to Accept or F10 to redo");
    for (;;) {
      const int code = KeyCode(ReadKey(s));
      if (code == key::kF10) return kClassMenu;  // dropped; the next rule overwrites it
      if (code == key::kEnter) break;
    }
  }
  ClearScreenRows(s, 24, 24);
  ClearScreenRows(s, 1, 25);
  AcceptRule(t.system, d.ruleClass, stored, d.period == Period::kQuarter);
  return kClassMenu;
}

}  // namespace

// Menu 1: the class of the rule.
int ChooseClass(DialogueTools& t, RuleDraft& d, int item) {
  if (item == 5) return kFinishDialogue;
  if (item < 1 || item > 4) return kClassMenu;
  if (t.system.ClassFull(item)) {
    Notice(t.screen, "Sorry, you have reached the limit of 10 rules of this type.");
    PauseForKey(t.screen, 22, 30);
    RemoveNotice(t.screen);
    return kClassMenu;
  }
  d = RuleDraft();
  d.ruleClass = item;
  d.classWord = ClassWord(item);
  d.ruleNumber = t.system.RuleCount(item) + 1;
  return kVariableMenu;
}

// Menu 2, each time it is shown: a new attempt at the rule, all its fields from 0 (the text is
// kept).
void StartRuleAttempt(SystemInMemory& system, RuleDraft& d, int) {
  d.ruleNumber = system.RuleCount(d.ruleClass) + 1;
  Rule& rule = DraftRule(system, d);
  const FixedText<160> text = rule.text;
  rule = Rule();
  rule.text = text;
  rule.periodWeeks = 0;  // set when the rule is accepted
}

// Menu 2 with the exit item greyed while a Buy or Sell Short rule is built.
Menu VariableMenu(const RuleDraft& d) {
  Menu menu = BuilderMenuTable()[kVariableMenu];
  menu.items[5].dimmed = d.ruleClass == kBuy || d.ruleClass == kSellShort;
  return menu;
}

// Menu 2: the primary variable.
int ChooseVariable(DialogueTools& t, RuleDraft& d, int item) {
  Rule& rule = t.RuleOf(d);
  switch (item) {
    case 1:
      SetVariable(d, rule, "PRICE", " ($/share) ", Variable::kPrice);
      return kObjectMenu;
    case 2:
      SetVariable(d, rule, "VOLUME", " (1000's per day) ", Variable::kVolume);
      return kObjectMenu;
    case 3:
      d.variableWord = "EARNINGS";
      return kEarningsMenu;
    case 4:
      d.variableWord = "DIVIDENDS";
      SetPeriod(d, Period::kWeek);
      return kDividendMenu;
    case 5:
      SetVariable(d, rule, "NET WORTH", " ($M) ", Variable::kCapitalisation);
      return kObjectMenu;
    case 6:  // an exit rule: Sell and Cover Short only
      if (d.ruleClass == kBuy || d.ruleClass == kSellShort) return kVariableMenu;
      SetPeriod(d, Period::kWeek);
      rule.variable = ToStored(Variable::kPrice);
      rule.object = ToStored(Object::kStock);
      return kExitPart1Menu;
    default:
      return kVariableMenu;
  }
}

void DecorateObjectMenu(BuilderScreen& s, const RuleDraft& d) {
  ConstructionWindow(s, d.variableWord + " of...");
}

// Menu 3: what the variable is taken of.
int ChooseObject(DialogueTools& t, RuleDraft& d, int item) {
  Rule& rule = t.RuleOf(d);
  struct Choice {
    const char* word;
    Object object;
  };
  static const Choice kChoices[] = {{"STOCK", Object::kStock},
                                    {"STOCK/MARKET", Object::kStockVsMarket},
                                    {"STOCK/IND. GROUP", Object::kStockVsGroup},
                                    {"MARKET", Object::kMarket},
                                    {"IND. GROUP", Object::kGroup}};
  if (item < 1 || item > 5) return kObjectMenu;
  const Choice& choice = kChoices[item - 1];
  d.objectWord = choice.word;
  rule.object = ToStored(choice.object);
  // A price against the market, or of the market, may take an index as the market instead.
  const bool market = choice.object == Object::kStockVsMarket || choice.object == Object::kMarket;
  if (market && VariableOf(rule) == Variable::kPrice) return kIndicatorMenu;
  return kCalculationMenu;
}

// Menu 4: the kind of exit.
int ChooseExitKind(DialogueTools& t, RuleDraft& d, int item) {
  Rule& rule = t.RuleOf(d);
  switch (item) {
    case 1:
      d.exitWord = "LOSS";
      rule.sense = ToStored(Sense::kDown);
      return kExitPart2Menu;
    case 2:
      d.exitWord = "LOSS";
      rule.sense = ToStored(Sense::kDown);
      return kTrailingStopMenu;
    case 3:
      d.exitWord = "PROFIT";
      rule.sense = ToStored(Sense::kUp);
      return kExitPart2Menu;
    case 4:  // Time Limit: its leaf at once
      d.exitWord = "TIME LIMIT";
      return RunLeaf(t, d, kExitPart1Menu, item, TimeLimitLeaf);
    default:
      return kExitPart1Menu;
  }
}

int ChooseDividend(DialogueTools& t, RuleDraft& d, int item) {
  Rule& rule = t.RuleOf(d);
  if (item == 1) {
    SetVariable(d, rule, "ANN'L YIELD", " (%) ", Variable::kYieldRatio);
    return kObjectMenu;
  }
  if (item == 2) {  // the dividend paid is the stock's own
    SetVariable(d, rule, "DIVD PAID", " ($/share) ", Variable::kDividendPaid);
    d.objectWord = "STOCK";
    rule.object = ToStored(Object::kStock);
    return kCalculationMenu;
  }
  return kDividendMenu;
}

int ChooseEarnings(DialogueTools& t, RuleDraft& d, int item) {
  Rule& rule = t.RuleOf(d);
  switch (item) {
    case 1:
      SetVariable(d, rule, "P/E RATIO", " ", Variable::kPriceEarnings);
      return kObjectMenu;
    case 2:
      SetVariable(d, rule, "EARNINGS/SHARE", " ($/share) ", Variable::kEarningsPerShare);
      return kObjectMenu;
    case 3:
      SetVariable(d, rule, "ANN'L EARNINGS", " ($M) ", Variable::kTotalEarnings);
      return kObjectMenu;
    default:
      return kEarningsMenu;
  }
}

void DecorateIndicatorMenu(BuilderScreen& s, const RuleDraft& d) {
  ConstructionWindow(s, d.variableWord + " of... ");
}

// Menu 11: the broad market as the average of all stocks (item 1) or one of four indexes.
int ChooseIndicator(DialogueTools& t, RuleDraft& d, int item) {
  Rule& rule = t.RuleOf(d);
  struct Index {
    const char* word;
    Object object;
    const char* versusWord;
    Object versus;
  };
  static const Index kIndexes[] = {
      {"SP500", Object::kSp500, "STOCK/SP500", Object::kStockVsSp500},
      {"DJIA", Object::kDjIndustrials, "STOCK/DJIA", Object::kStockVsDjIndustrials},
      {"DJUA", Object::kDjUtilities, "STOCK/DJUA", Object::kStockVsDjUtilities},
      {"DJTA", Object::kDjTransports, "STOCK/DJTA", Object::kStockVsDjTransports}};
  if (item < 1 || item > 5) return kIndicatorMenu;
  if (item >= 2) {
    const Index& index = kIndexes[item - 2];
    const Object object = ObjectOf(rule);
    if (object == Object::kStockVsMarket || IsStockVsIndex(object)) {
      rule.object = ToStored(index.versus);
      d.objectWord = index.versusWord;
    } else {
      rule.object = ToStored(index.object);
      d.objectWord = index.word;
    }
  }
  return kCalculationMenu;
}

// Menu 15, each time it is shown: the rule's kind is its leaf's again, unless the user backed
// up from menu 16 to it.
void RestoreLeafKind(SystemInMemory& system, RuleDraft& d, int cameFrom) {
  if (cameFrom != kSuperNormalMenu)
    DraftRule(system, d).kind = ToStored(DeriveKind(d.fromMenu, d.leafItem));
}

// Menu 15: the lag, its texts in the period word of the rule.
Menu LagMenu(const RuleDraft& d) {
  Menu menu = BuilderMenuTable()[kLagMenu];
  menu.subtitle = "Choose to apply rule to current or earlier " + d.periodWord;
  menu.items[0].text = "Apply rule to " + d.periodWord + " being tested";
  menu.items[1].text = "Lag rule - apply to earlier " + d.periodWord;
  return menu;
}

void DecorateLagMenu(BuilderScreen& s, const RuleDraft& d) {
  ConstructionWindow(s, d.sentence);
}

int ChooseLag(DialogueTools& t, RuleDraft& d, int item) {
  Rule& rule = t.RuleOf(d);
  if (item == 1) {
    rule.lag = 0;
    d.lagPrefix.clear();
    return kSuperNormalMenu;
  }
  if (item == 2) {
    double lag = 0;
    if (!AskNumber(t.screen, "Enter number of " + d.periodWord + "s previous to lag rule", 1, 999,
                   lag)) {
      return kLagMenu;
    }
    rule.lag = static_cast<int16_t>(std::nearbyint(lag));
    d.lagPrefix = LagPrefix(rule.lag, d.periodWord);
    ConstructionWindow(t.screen, d.lagPrefix + d.sentence);
    return kSuperNormalMenu;
  }
  return kLagMenu;
}

void DecorateSuperNormalMenu(BuilderScreen& s, const RuleDraft& d) {
  ConstructionWindow(s, d.lagPrefix + d.sentence);
}

// Menu 16: super or normal, then the rule is accepted (or dropped with F10).
int ChooseSuperNormal(DialogueTools& t, RuleDraft& d, int item) {
  Rule& rule = t.RuleOf(d);
  if (item != 1 && item != 2) return kSuperNormalMenu;
  rule.isSuper = item == 2 ? -1 : 0;
  const std::string status = item == 2 ? "SUPER RULE - Rule can trigger action by itself - "
                                       : "Normal Rule: cannot trigger action alone - ";
  Notice(t.screen, "Rule complete");
  return Accept(t, d, status);
}

}  // namespace vt
