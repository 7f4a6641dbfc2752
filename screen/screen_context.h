// The program-wide state of the shared screen library: the console, the colours of the
// configuration, the quick-tour mode, the menu engine's tables and variables, the rule listing's
// source, and the selection lists' data and results. Each program owns one and passes it to
// every screen procedure.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/market_records.h"
#include "data/settings_files.h"
#include "data/settings_records.h"
#include "platform/console.h"
#include "systems/system_files.h"

namespace vt {

inline constexpr int kMenuCount = 21;  // menus 0 .. 20
inline constexpr int kMenuItems = 10;  // items 1 .. 10 of a menu
inline constexpr int kTourSteps = 99;  // quick-tour steps 1 .. 99

struct ScreenContext {
  explicit ScreenContext(Console& console) : console(console) {}

  Console& console;
  ConfigRecord config = DefaultConfig();
  // The one-letter argument the program was started with: "", "M" or "D" (the quick tour).
  std::string programArgument;
  bool QuickTour() const { return programArgument == "D"; }
  bool mainMenuActive = false;  // the main menu: the help window starts on row 6

  // Menu engine.
  std::string programTitle;
  int currentMenu = 1;
  int highlightedItem = 1;
  int itemRowOffset = 7;  // item i is drawn on row i + itemRowOffset
  int tourStep = 0;       // 0 = no tour
  bool menuFooterShown = false;
  bool builderActive = false;
  bool reportActive = false;  // also selects the report mode of the selection lists
  int currentRuleClass = 0;
  int currentRuleNumber = 0;
  std::string ruleClassWord;
  std::array<std::array<std::string, kMenuItems + 1>, kMenuCount> menuItemText{};
  std::array<int, kMenuCount> menuItemCount{};
  std::array<std::array<int, kMenuItems + 1>, kMenuCount> menuItemColour{};
  std::array<std::array<std::string, 4>, kMenuCount> menuHeaderText{};  // lines 1 .. 3
  std::array<int, 4> headerRow{0, 3, 6, 25};   // row of header line 1 .. 3 (0: not shown)
  std::array<int, 4> headerAlign{0, 1, 1, 0};  // 0 left, 1 centred
  std::array<int, kTourSteps + 2> tourMenu{};  // step 1 .. 99; past the script 0
  std::array<int, kTourSteps + 2> tourItem{};

  // How the last screen was left (68 back, 99 back after a change); the rule listing leaves
  // its page count here.
  int lastKeyCode = 0;
  // Set by InputNumber: the entry was left with Esc. −99 is also a value a user may type
  // where the bounds allow it, so callers that accept −99 tell the two apart by this.
  bool inputEscaped = false;

  // The program's help file, read by the help viewer for topic 0.
  std::string helpFilePath;

  // Rule listing: the builder's rules in memory, or the current system of the system files.
  bool rulesInMemory = false;
  const StoredSystem* memorySystem = nullptr;
  std::string systemDirectory;  // "" = current
  int currentSystem = 0;
  int highlightedRuleRow = 0;  // row of the listing page drawn highlighted, 0 = none

  // Selection lists. The records are the program's database tables (record r at [r − 1]).
  const std::vector<StockRecord>* stocks = nullptr;
  const std::vector<IndustryRecord>* industries = nullptr;
  int stockListSize = 0;     // positions 1 .. N of the stock list
  int industryListSize = 0;  // positions 1 .. G of the group list
  // Report mode: position → record number (entries of 0 or less, and positions past the
  // table, leave the position unchanged), and the results shown per position.
  std::vector<int> stockTable, industryTable;  // index 0 unused
  std::vector<int> stockTradeCount;
  std::vector<double> stockNetProfit, industryNetProfit;
  int selectedStock = 0;
  int selectedIndustry = 0;
  int selectedIndustryCode = 0;
  StockRecord stockRecord;        // the record of the stock chosen last
  IndustryRecord industryRecord;  // the record of the group read last

  // Account editor.
  std::string accountPath = kAccountFile;

  TextScreen& Screen() { return console.Screen(); }
};

// The colour pairs of the configuration.
void SetNormalColours(ScreenContext& ctx);     // textFg on textBg
void SetTitleColours(ScreenContext& ctx);      // titleFg on titleBg
void SetFrameColours(ScreenContext& ctx);      // frameFg on frameBg
void SetStatusColours(ScreenContext& ctx);     // statusFg on statusBg
void SetHighlightColours(ScreenContext& ctx);  // highlightFg on highlightBg

// Clears the whole screen in the current colours (the print area becomes the whole screen).
void ClearScreen(ScreenContext& ctx);

}  // namespace vt
