/*
 * Builds the fixed data that drives the rule builder: 21 menus with their texts, items and keys,
 * and the list of choices that plays the tour. Menus 2 to 20 go through one helper so that they
 * share a key table, while menus 0 and 1 bring their own. The table is built once and handed out
 * read-only; the steps that need other wording or a dimmed item change a copy. Positions carry
 * meaning here, because the dialogue finds a menu by its index and acts on the number of the
 * chosen item.
 */
#include "builder/menu_definitions.h"

#include <string>

#include "platform/console.h"

namespace vt {

namespace {

using Action = MenuKeyAction;

// The CREATE menu: Esc and F10 leave the program; F7 reviews the (empty) system in memory.
KeyTable CreateMenuKeys() {
  // F10 has the same action as Esc here, unlike on the rule menus, since no rule is in progress
  // yet that it could abandon.
  return {{{key::kF1, "F1=Help", Action::kHelp},
           {key::kEsc, "Esc=Main Menu", Action::kBack},
           {key::kF10, "", Action::kBack},
           {key::kF7, "", Action::kReview}},
          kWideKeySeparator};
}

// Menu 1, the class of the rule: Esc and F10 leave the dialogue.
KeyTable ClassMenuKeys() {
  // Both Esc and F10 arrive in RunRuleDialogue as a back choice, and the step's backUp then
  // decides whether the dialogue ends. No confirmation is asked through the key table, as menu 1
  // comes before a rule is begun.
  return {{{key::kF1, "F1=Help", Action::kHelp},
           {key::kF7, "F7=Review System", Action::kReview},
           {key::kEsc, "Esc=Main Menu", Action::kBack},
           {key::kF10, "", Action::kBack}}};
}

// Menus 2 .. 20: F10 abandons the rule in progress after a confirmation.
KeyTable RuleMenuKeys() {
  // The two ways back differ: Esc lets the current step name the menu to return to and keeps the
  // draft, while a confirmed F10 makes RunRuleDialogue jump to menu 1 from wherever it is.
  return {{{key::kF1, "F1=Help", Action::kHelp},
           {key::kF7, "F7=Review System", Action::kReview},
           {key::kF10, "F10=Abort this rule", Action::kConfirmFirstMenu},
           {key::kEsc, "ESC=Back up 1 menu", Action::kBack}}};
}

// The number must equal the position the menu takes in MakeBuilderMenus. Title, subtitle and items
// are taken by value and moved into the menu, so callers can pass temporaries without a further
// copy.
Menu RuleMenu(int number, std::string title, std::string subtitle, std::vector<MenuItem> items) {
  return {.number = number,
          .title = std::move(title),
          .subtitle = std::move(subtitle),
          .items = std::move(items),
          .keys = RuleMenuKeys()};
}

// The four comparisons with a point above or below a reference (menus 17 and 18).
std::vector<MenuItem> PointItems() {
  // The order is part of the rule codes: the item number becomes the last digit of the kind, so
  // the third line gives 173 on menu 17 and 183 on menu 18. Swapping two lines would change what a
  // choice means.
  return {{"is MORE than a point _% above/below"},
          {"is LESS than a point _% above/below"},
          {"crosses UP thru a point _% above/below"},
          {"crosses DOWN thru a point _% above/below"}};
}

}  // namespace

// Entries must stand in the order of their numbers, because the table is indexed by menu id. Item
// order matters just as much: ChooseVariable treats item 6 as the exit rule, VariableMenu dims the
// same entry as items[5], and DeriveKind builds the kind from menu and item. A new item in the
// middle needs changes in those places too.
BuilderMenus MakeBuilderMenus() {
  return {
      Menu{.number = kCreateMenu,
           .title = "CREATE",
           .subtitle = "Choose Method of Creating System",
           .items = {{"Create from Scratch"}, {"Copy and Modify Existing"}},
           .keys = CreateMenuKeys()},
      Menu{.number = kClassMenu,
           .title = "SELECTION OF RULE ACTION-TYPE",
           .subtitle = "Choose Type of Rule To Add",
           .items = {{"Buy Rule"},
                     {"Sell Rule"},
                     {"Sell Short Rule"},
                     {"Cover Short Rule"},
                     {"Finished Adding Rules"}},
           .keys = ClassMenuKeys()},
      RuleMenu(kVariableMenu, "SELECTION OF PRIMARY VARIABLE",
               "SELECT DATA ITEM TO USE AS BASIS FOR RULE",
               {{"Price"},
                {"Volume"},
                {"Earnings"},
                {"Dividends"},
                {"Capitalization (Net Worth)"},
                {"Exit Rule..."}}),
      RuleMenu(kObjectMenu, "SELECTION OF OBJECT OF PRIMARY VARIABLE",
               "SELECT GROUP OF STOCKS TO APPLY PRIMARY VARIABLE TO",
               {{"Stock"},
                {"Stock vs. Broad Market"},
                {"Stock vs. its Industry Group"},
                {"Broad Market"},
                {"Industry Group of Stock"}}),
      RuleMenu(kExitPart1Menu, "EXIT RULE DEFINITION Part 1", "BASE EXIT RULE ON...",
               {{"Fixed Stop Loss"}, {"Trailing Stop Loss"}, {"Target Profit"}, {"Time Limit"}}),
      // Its subtitle is written on the screen when the menu is shown.
      RuleMenu(kExitPart2Menu, "EXIT RULE DEFINITION Part 2", "",
               {{"Dollar Amount"}, {"Percent change in price"}}),
      RuleMenu(kCalculationMenu, "SELECTION OF CALCULATION", "Select general type of pattern...",
               {{"Trend"}, {"Past Hi's and Lo's"}, {"Stability"}, {"Actual Value of"}}),
      RuleMenu(kMovingAverageMenu, "SELECTION OF MOVING AVERAGE METHOD",
               "Select type of Moving Average",
               {{"Current vs. Moving Avg (% Difference)"},
                {"Current vs. Moving Avg (Crossover)"},
                {"Two Different Moving Avg's (Crossover)"}}),
      RuleMenu(kDividendMenu, "DIVIDEND RULE DEFINITION", "Dividend based on...",
               {{"Annualized Yield"}, {"Amount of Weekly Dividend"}}),
      RuleMenu(kHiLoMenu, "SELECTION OF HI-LO METHOD", "Hi-Li rule based on...",
               {{"Achieves new HI or new LO"}, {"Approaches previous HI or LO"}}),
      RuleMenu(kEarningsMenu, "EARNINGS RULE DEFINITION", "Earnings rule based on...",
               {{"P/E Ratio"}, {"12 mo. Earnings Per Share"}, {"Amount of Earnings (12 mos $)"}}),
      RuleMenu(kIndicatorMenu, "BROAD MARKET INDICATOR SELECTION", "",
               {{"Average of All stocks (VANT 500)"},
                {"S&P 500 Index"},
                {"Dow Jones Industrial Average"},
                {"Dow Jones Utilities Average"},
                {"Dow Jones Transportation Average"}}),
      RuleMenu(kStabilityMenu, "SELECTION OF STABILITY METHOD", "SELECT TYPE OF STABILITY RULE",
               {{"Lack of Trend"}, {"Amount of Fluctuation or Variability"}}),
      RuleMenu(kTrailingStopMenu, "EXIT RULE DEFINITION - Part 2", "Trailing Stop Loss Based on...",
               {{"Dollar Amount"}, {"Percent change in price"}}),
      RuleMenu(kTrendMenu, "SELECTION OF TREND METHOD", "Select trend detection method...",
               {{"Percent Change"}, {"Consecutive Points in Same Direction"}, {"Moving Average"}}),
      // Its subtitle and items name the period word: the dialogue shows it for the rule's.
      RuleMenu(kLagMenu, "LAGGING OF RULE", "Choose to apply rule to current or earlier week",
               {{"Apply rule to week being tested"}, {"Lag rule - apply to earlier week"}}),
      RuleMenu(
          kSuperNormalMenu, "SUPER/NORMAL STATUS", "Choose whether rule can trigger action alone",
          {{"Normal rule - triggers with other rules"}, {"Super rule - triggers action alone"}}),
      RuleMenu(kPercentChangeMenu, "PERCENT CHANGE DETAILS",
               "Current closing value compared to previous value...", PointItems()),
      RuleMenu(kMovingAverageDetailsMenu, "MOVING AVERAGE DETAILS",
               "Current closing value compared to moving average...", PointItems()),
      RuleMenu(kHiLoDetailsMenu, "HI-LO DETAILS",
               "Current closing value compared to previous hi or lo...",
               {{"Percent above or below a previous hi"},
                {"Percent above or below a previous lo"},
                {"Crosses thru point above/below prev. hi"},
                {"Crosses thru point above/below prev. lo"}}),
      RuleMenu(kActualValueMenu, "ACTUAL VALUE DETAILS",
               "Current closing value compared to a fixed target...",
               {{"is MORE than fixed value"},
                {"is LESS than fixed value"},
                {"crosses UP thru a fixed value"},
                {"crosses DOWN thru a fixed value"}}),
  };
}

// The static is built on the first call and lives until the program ends, so the reference may be
// kept. It is const; VariableMenu and LagMenu copy an entry before altering it.
const BuilderMenus& BuilderMenuTable() {
  static const BuilderMenus kMenus = MakeBuilderMenus();
  return kMenus;
}

// Pairs of menu and item that must follow the path the steps really take. They build three rules:
// a Buy on price against the S&P 500 with a moving average crossover, a Sell on volume against the
// market with consecutive points, and a Sell by time limit. After {3, 2} the first rule visits
// menu 11 but the second goes straight to 6, because only a price is offered an index. The last
// pair, {1, 5}, finishes the dialogue.
std::vector<TourStep> BuilderTourScript() {
  return {{0, 1},  {1, 1},  {2, 1}, {3, 2}, {11, 2}, {6, 1},  {14, 3}, {7, 2},
          {15, 1}, {16, 1}, {1, 2}, {2, 2}, {3, 2},  {6, 1},  {14, 2}, {15, 1},
          {16, 1}, {1, 2},  {2, 6}, {4, 4}, {15, 1}, {16, 1}, {1, 5}};
}

}  // namespace vt
