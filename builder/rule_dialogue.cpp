#include "builder/rule_dialogue.h"

#include <cmath>

#include "builder/builder_screen.h"
#include "builder/builder_session.h"
#include "builder/menu_definitions.h"
#include "builder/rule_acceptance.h"
#include "platform/console.h"
#include "screen/zones.h"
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

// Menu 1: the class of the rule.
int ClassMenu(BuilderSession& s, RuleDraft& d, int item) {
  if (item == 5) return kFinishDialogue;
  if (item < 1 || item > 4) return kClassMenu;
  if (s.system.ClassFull(item)) {
    Notice(s, "Sorry, you have reached the limit of 10 rules of this type.");
    PauseForKey(s, 22, 30);
    RemoveNotice(s);
    return kClassMenu;
  }
  d = RuleDraft();
  d.ruleClass = item;
  d.classWord = ClassWord(item);
  d.ruleNumber = s.system.RuleCount(item) + 1;
  s.SetRuleInProgress(d.ruleClass, d.ruleNumber, d.classWord);
  return kVariableMenu;
}

// Menu 2: the primary variable.
int VariableMenu(BuilderSession& s, RuleDraft& d, int item) {
  Rule& rule = DraftRule(s, d);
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

// Menu 3: what the variable is taken of.
int ObjectMenu(BuilderSession& s, RuleDraft& d, int item) {
  Rule& rule = DraftRule(s, d);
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
int ExitPart1Menu(BuilderSession& s, RuleDraft& d, int item) {
  Rule& rule = DraftRule(s, d);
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
      return HandleCalculationMenu(s, d, kExitPart1Menu, 4);
    default:
      return kExitPart1Menu;
  }
}

int CalculationMenu(int item) {
  switch (item) {
    case 1:
      return kTrendMenu;
    case 2:
      return kHiLoMenu;
    case 3:
      return kStabilityMenu;
    case 4:
      return kActualValueMenu;
    default:
      return kCalculationMenu;
  }
}

int DividendMenu(BuilderSession& s, RuleDraft& d, int item) {
  Rule& rule = DraftRule(s, d);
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

int EarningsMenu(BuilderSession& s, RuleDraft& d, int item) {
  Rule& rule = DraftRule(s, d);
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

// Menu 11: the broad market as the average of all stocks (item 1) or one of four indexes.
int IndicatorMenu(BuilderSession& s, RuleDraft& d, int item) {
  Rule& rule = DraftRule(s, d);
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

// Menu 15: the lag. Entered after a leaf (or backing up from menu 16).
void SetLagTexts(BuilderSession& s, const RuleDraft& d) {
  SetMenuSubtitle(s, kLagMenu, "Choose to apply rule to current or earlier " + d.periodWord);
  SetMenuItem(s, kLagMenu, 1, "Apply rule to " + d.periodWord + " being tested");
  SetMenuItem(s, kLagMenu, 2, "Lag rule - apply to earlier " + d.periodWord);
}

int LagMenu(BuilderSession& s, RuleDraft& d, int item) {
  Rule& rule = DraftRule(s, d);
  if (item == 1) {
    rule.lag = 0;
    d.lagPrefix.clear();
    return kSuperNormalMenu;
  }
  if (item == 2) {
    double lag = 0;
    if (!AskNumber(s, "Enter number of " + d.periodWord + "s previous to lag rule", 1, 999, lag)) {
      return kLagMenu;
    }
    rule.lag = static_cast<int16_t>(std::nearbyint(lag));
    d.lagPrefix = LagPrefix(rule.lag, d.periodWord);
    ConstructionWindow(s, d.lagPrefix + d.sentence);
    return kSuperNormalMenu;
  }
  return kLagMenu;
}

// The acceptance prompt continues the status line on row 24; where it does not fit beside it,
// the status line moves to the row above and the prompt takes row 24 alone, so that what was
// chosen stays on the screen.
// The status and the prompt on row 24; when the two do not fit one row, the prompt goes to row
// 25 in place of the key bar (only Enter and F10 act while it waits), so that row 23, the
// construction window's bottom edge, stays whole.
void ShowStatusAndPrompt(BuilderSession& s, const std::string& status, const std::string& prompt) {
  if (static_cast<int>(status.size() + prompt.size()) <= 80) {
    WriteRow24(s, status);
    WriteAtCursor(s, prompt);
    return;
  }
  PrintScreenRow(s, status, 24, 0);
  PrintScreenRow(s, prompt, 25, 0);
}

// Acceptance of a completed rule, its status line shown; returns menu 1 either way.
int Accept(BuilderSession& s, RuleDraft& d, const std::string& status) {
  Rule& rule = DraftRule(s, d);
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
  AcceptRule(s.system, d.ruleClass, stored, d.period == Period::kQuarter);
  return kClassMenu;
}

int SuperNormalMenu(BuilderSession& s, RuleDraft& d, int item) {
  Rule& rule = DraftRule(s, d);
  if (item != 1 && item != 2) return kSuperNormalMenu;
  rule.isSuper = item == 2 ? -1 : 0;
  const std::string status = item == 2 ? "SUPER RULE - Rule can trigger action by itself - "
                                       : "Normal Rule: cannot trigger action alone - ";
  Notice(s, "Rule complete");
  return Accept(s, d, status);
}

// What a menu shows besides its frame and items.
void Decorate(BuilderSession& s, RuleDraft& d, int menu) {
  switch (menu) {
    case kObjectMenu:
      ConstructionWindow(s, d.variableWord + " of...");
      break;
    case kCalculationMenu:
      ConstructionWindow(s, "          ... of " + d.variableWord + " of " + d.objectWord);
      break;
    case kIndicatorMenu:
      ConstructionWindow(s, d.variableWord + " of... ");
      break;
    case kLagMenu:
      ConstructionWindow(s, d.sentence);
      break;
    case kSuperNormalMenu:
      ConstructionWindow(s, d.lagPrefix + d.sentence);
      break;
    default:
      DecorateCalculationMenu(s, d, menu);
      break;
  }
}

}  // namespace

Rule& DraftRule(BuilderSession& s, const RuleDraft& d) {
  return s.system.rules[d.ruleClass][d.ruleNumber];
}

int CompleteLeaf(BuilderSession& s, RuleDraft& d, int menu, int item) {
  Rule& rule = DraftRule(s, d);
  d.fromMenu = menu;
  d.leafItem = item;
  d.backFromSuper = false;
  rule.kind = ToStored(DeriveKind(menu, item));
  SentenceWords words{d.classWord, d.variableWord, d.unitText, d.periodWord, d.objectWord};
  d.sentence = ComposeRuleSentence(rule, d.ruleClass, words);
  return kLagMenu;
}

DialogueEnd RunRuleDialogue(BuilderSession& s) {
  RuleDraft d;
  int menu = kClassMenu;
  for (;;) {
    if (menu == kClassMenu) s.SetRuleInProgress(0, 0, "");
    if (menu == kVariableMenu) {
      // A new attempt at the rule: all its fields start from 0 (the text is kept).
      d.ruleNumber = s.system.RuleCount(d.ruleClass) + 1;
      Rule& rule = DraftRule(s, d);
      const FixedText<160> text = rule.text;
      rule = Rule();
      rule.text = text;
      rule.periodWeeks = 0;  // set when the rule is accepted
      s.SetRuleInProgress(d.ruleClass, d.ruleNumber, d.classWord);
    }
    if (menu == kLagMenu) {
      if (!d.backFromSuper) DraftRule(s, d).kind = ToStored(DeriveKind(d.fromMenu, d.leafItem));
      d.backFromSuper = false;
      SetLagTexts(s, d);
    }

    BeginMenu(s, menu);
    Decorate(s, d, menu);
    const MenuChoice choice = ChooseFromMenu(s);
    if (choice.Is(MenuChoice::Kind::kFirstMenu)) {
      menu = kClassMenu;  // F10 confirmed: the rule in progress is abandoned
      continue;
    }
    if (choice.Is(MenuChoice::Kind::kNothing)) continue;
    if (choice.Is(MenuChoice::Kind::kBack)) {
      const int target = BackUpTarget(menu, VariableOf(DraftRule(s, d)), d.fromMenu);
      if (target == kLeaveDialogue) return DialogueEnd::kLeave;
      if (menu == kSuperNormalMenu) d.backFromSuper = true;
      menu = target;
      continue;
    }

    const int item = choice.item;
    int next = menu;
    switch (menu) {
      case kClassMenu:
        next = ClassMenu(s, d, item);
        break;
      case kVariableMenu:
        next = VariableMenu(s, d, item);
        break;
      case kObjectMenu:
        next = ObjectMenu(s, d, item);
        break;
      case kExitPart1Menu:
        next = ExitPart1Menu(s, d, item);
        break;
      case kCalculationMenu:
        next = CalculationMenu(item);
        break;
      case kDividendMenu:
        next = DividendMenu(s, d, item);
        break;
      case kEarningsMenu:
        next = EarningsMenu(s, d, item);
        break;
      case kIndicatorMenu:
        next = IndicatorMenu(s, d, item);
        break;
      case kLagMenu:
        next = LagMenu(s, d, item);
        break;
      case kSuperNormalMenu:
        next = SuperNormalMenu(s, d, item);
        break;
      default:
        next = HandleCalculationMenu(s, d, menu, item);
        break;
    }
    if (next == kFinishDialogue) return DialogueEnd::kFinished;
    menu = next;
  }
}

}  // namespace vt
