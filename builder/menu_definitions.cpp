#include "builder/menu_definitions.h"

namespace vt {

namespace {

#define VT_BAR "\xB3"
// The key line of the rule menus 2 .. 20.
#define VT_RULE_KEYS "F1=Help " VT_BAR " F7=Review System " VT_BAR " F10=Abort this rule " VT_BAR \
                     " ESC=Back up 1 menu"
#define VT_POINT_ITEMS                                                                   \
  "is MORE than a point _% above/below,0,is LESS than a point _% above/below,0,"         \
  "crosses UP thru a point _% above/below,0,crosses DOWN thru a point _% above/below,0,"

constexpr char kDefinitions[] =
    // The quick-tour script: 23 pairs menu, item.
    " 0,1, 1,1, 2,1, 3,2, 11,2, 6,1, 14,3, 7,2, 15,1, 16,1, 1,2, 2,2,"
    " 3,2, 6,1, 14,2, 15,1, 16,1, 1,2, 2,6, 4,4, 15,1, 16,1, 1,5,"
    // 0
    "CREATE,Choose Method of Creating System,F1=Help  " VT_BAR "  Esc=Main Menu,"
    "Create from Scratch,0,Copy and Modify Existing,0,"
    // 1
    "SELECTION OF RULE ACTION-TYPE,Choose Type of Rule To Add,"
    "F1=Help " VT_BAR " F7=Review System " VT_BAR " Esc=Main Menu,"
    "Buy Rule,0,Sell Rule,0,Sell Short Rule,0,Cover Short Rule,0,Finished Adding Rules,0,"
    // 2
    "SELECTION OF PRIMARY VARIABLE,SELECT DATA ITEM TO USE AS BASIS FOR RULE," VT_RULE_KEYS ","
    "Price,0,Volume,0,Earnings,0,Dividends,0,Capitalization (Net Worth),0,Exit Rule...,0,"
    // 3
    "SELECTION OF OBJECT OF PRIMARY VARIABLE,SELECT GROUP OF STOCKS TO APPLY PRIMARY VARIABLE TO,"
    VT_RULE_KEYS ","
    "Stock,0,Stock vs. Broad Market,0,Stock vs. its Industry Group,0,Broad Market,0,"
    "Industry Group of Stock,0,"
    // 4
    "EXIT RULE DEFINITION Part 1,BASE EXIT RULE ON...," VT_RULE_KEYS ","
    "Fixed Stop Loss,0,Trailing Stop Loss,0,Target Profit,0,Time Limit,0,"
    // 5 (its subtitle is written on the screen when the menu is shown)
    "EXIT RULE DEFINITION Part 2,," VT_RULE_KEYS ","
    "Dollar Amount,0,Percent change in price,0,"
    // 6
    "SELECTION OF CALCULATION,Select general type of pattern...," VT_RULE_KEYS ","
    "Trend,0,Past Hi's and Lo's,0,Stability,0,Actual Value of,0,"
    // 7
    "SELECTION OF MOVING AVERAGE METHOD,Select type of Moving Average," VT_RULE_KEYS ","
    "Current vs. Moving Avg (% Difference),0,Current vs. Moving Avg (Crossover),0,"
    "Two Different Moving Avg's (Crossover),0,"
    // 8
    "DIVIDEND RULE DEFINITION,Dividend based on...," VT_RULE_KEYS ","
    "Annualized Yield,0,Amount of Weekly Dividend,0,"
    // 9
    "SELECTION OF HI-LO METHOD,Hi-Li rule based on...," VT_RULE_KEYS ","
    "Achieves new HI or new LO,0,Approaches previous HI or LO,0,"
    // 10
    "EARNINGS RULE DEFINITION,Earnings rule based on...," VT_RULE_KEYS ","
    "P/E Ratio,0,12 mo. Earnings Per Share,0,Amount of Earnings (12 mos $),0,"
    // 11
    "BROAD MARKET INDICATOR SELECTION,," VT_RULE_KEYS ","
    "Average of All stocks (VANT 500),0,S&P 500 Index,0,Dow Jones Industrial Average,0,"
    "Dow Jones Utilities Average,0,Dow Jones Transportation Average,0,"
    // 12
    "SELECTION OF STABILITY METHOD,SELECT TYPE OF STABILITY RULE," VT_RULE_KEYS ","
    "Lack of Trend,0,Amount of Fluctuation or Variability,0,"
    // 13
    "EXIT RULE DEFINITION - Part 2,Trailing Stop Loss Based on...," VT_RULE_KEYS ","
    "Dollar Amount,0,Percent change in price,0,"
    // 14
    "SELECTION OF TREND METHOD,Select trend detection method...," VT_RULE_KEYS ","
    "Percent Change,0,Consecutive Points in Same Direction,0,Moving Average,0,"
    // 15 (the period word is set when the menu is shown)
    "LAGGING OF RULE,Choose to apply rule to current or earlier week," VT_RULE_KEYS ","
    "Apply rule to week being tested,0,Lag rule - apply to earlier week,0,"
    // 16
    "SUPER/NORMAL STATUS,Choose whether rule can trigger action alone," VT_RULE_KEYS ","
    "Normal rule - triggers with other rules,0,Super rule - triggers action alone,0,"
    // 17
    "PERCENT CHANGE DETAILS,Current closing value compared to previous value...," VT_RULE_KEYS
    "," VT_POINT_ITEMS
    // 18
    "MOVING AVERAGE DETAILS,Current closing value compared to moving average...," VT_RULE_KEYS
    "," VT_POINT_ITEMS
    // 19
    "HI-LO DETAILS,Current closing value compared to previous hi or lo...," VT_RULE_KEYS ","
    "Percent above or below a previous hi,0,Percent above or below a previous lo,0,"
    "Crosses thru point above/below prev. hi,0,Crosses thru point above/below prev. lo,0,"
    // 20
    "ACTUAL VALUE DETAILS,Current closing value compared to a fixed target...," VT_RULE_KEYS ","
    "is MORE than fixed value,0,is LESS than fixed value,0,crosses UP thru a fixed value,0,"
    "crosses DOWN thru a fixed value,0";

#undef VT_POINT_ITEMS
#undef VT_RULE_KEYS
#undef VT_BAR

}  // namespace

std::string_view BuilderMenuDefinitions() { return {kDefinitions, sizeof kDefinitions - 1}; }

}  // namespace vt
