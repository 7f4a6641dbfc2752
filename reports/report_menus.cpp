// The three menus of the report program and the loop that dispatches their choices.
#include "reports/report_session.h"
#include "screen/prompts.h"
#include "screen/views/rule_listing.h"
#include "screen/zones.h"

namespace vt {

namespace {

// Numbering starts at 1 because 0 is the tour's mark for the end of its script.
enum ReportMenuNumber { kMainMenu = 1, kTradeTypeMenu = 2, kReviewMenu = 3 };

KeyTable SubMenuKeys() {
  return {{{key::kF1, "F1=Help", MenuKeyAction::kHelp},
           {key::kF7, "F7=System Rules", MenuKeyAction::kReview},
           {key::kF10, "F10=Main Menu", MenuKeyAction::kConfirmFirstMenu},
           {key::kEsc, "ESC=Back Up 1 Menu", MenuKeyAction::kBack}}};
}

// Built on the first call and kept, so the reference stays valid. The order of the items is what
// MainMenuChoice switches on, counting from 1: moving an item here means moving its case there.
const Menu& MainReportMenu() {
  static const Menu menu = {
      .number = kMainMenu,
      .title = "MAIN REPORT MENU",
      .subtitle = "Select Type of Report",
      .items = {{"Overall Summaries"},
                {"Final Account Statement"},
                {"Stock by Stock Summary"},
                {"Industry Group Summary"},
                {"Trade by Trade Details"},
                {"Year by Year Summary"},
                {"Review System/Account"}},
      .keys = {{{key::kF1, "F1=Help", MenuKeyAction::kHelp},
                {key::kF7, "F7=System Rules", MenuKeyAction::kReview},
                {key::kF10, "F10=Main Menu", MenuKeyAction::kBack},
                {key::kEsc, "", MenuKeyAction::kBack}},
               kWideKeySeparator},
  };
  return menu;
}

const Menu& TradeTypeMenu() {
  static const Menu menu = {
      .number = kTradeTypeMenu,
      .title = "SELECTION OF TYPE OF TRADE",
      .subtitle = "Select all trades or a subset",
      .items =
          {{"All Trades"}, {"Closed Trades"}, {"Open Trades"}, {"Long Trades"}, {"Short Trades"}},
      .keys = SubMenuKeys(),
  };
  return menu;
}

const Menu& ReviewMenu() {
  static const Menu menu = {
      .number = kReviewMenu,
      .title = "REVIEW SYSTEM RULES/ACCOUNT/STOCKS",
      .subtitle = "Select One",
      .items = {{"Review System Rules"}, {"Review Account Set Up"}},
      .keys = SubMenuKeys(),
  };
  return menu;
}

// The tour's introduction, over the first menu it shows.
void TourNarration(ScreenContext& ctx, const Menu&) {
  if (ctx.tour.step != 1) return;
  ShowMessageBox(ctx, "While the bottom-line results of the system were shown during testing,",
                 "the REPORTS module allows quantitative breakdown of the results by year,",
                 "industry group, stock, etc.  3 example reports will be shown in the tour.");
}

// The review callback holds the session by reference, so the menu program must not be used after
// the session is gone.
void SetUpMenus(ReportSession& s) {
  MenuProgram& p = s.menuProgram;
  p.titlePlace = {3, 1};
  p.subtitlePlace = {6, 1};
  p.keyLinePlace = {25, 0};
  p.itemRowOffset = 7;
  p.helpFile = s.options.helpFile;
  p.review = [&s] { ReviewRules(s.ctx, TestedRuleSource(s.results)); };
  p.tourNarration = TourNarration;
}

// What a menu choice leads to: the menu shown next, or the end of the program.
constexpr int kEndProgram = -1;

// The figures for a report, worked out on the first.
const ReportData& Figures(ReportSession& s) {
  // Reports get their data through here, so a user who only reviews the rules or the account never
  // waits for the statistics.
  return s.figures.Prepare(s.ctx, s.results);
}

// Returns the number of the menu to show next. A report runs to its end inside this call, and the
// main menu follows it.
int MainMenuChoice(ReportSession& s, const MenuChoice& choice) {
  if (choice.Is(MenuChoice::Kind::kBack)) return kEndProgram;
  // A choice that is neither an item nor a step back just shows the same menu again.
  if (!choice.IsItem()) return kMainMenu;
  switch (choice.item) {
    case 1:
      return kTradeTypeMenu;
    case 2: {
      // Fetched before the frame is painted: the first call puts up a notice and clears it again,
      // which would otherwise happen on top of the new frame.
      const ReportData& data = Figures(s);
      s.output.PaintRows(1, 25);
      s.output.Show(FinalAccountStatement(data));
      break;
    }
    case 3:
      StockByStockSummary(s.ctx, Figures(s));
      break;
    case 4:
      IndustryGroupReport(s.ctx, s.output, Figures(s));
      break;
    case 5: {
      s.output.PaintRows(1, 25);
      s.output.Show(TradeByTradeDetails(Figures(s)));
      break;
    }
    case 6: {
      // The whole frame, as for the other reports: row 24 would keep the menu's prompt.
      const ReportData& data = Figures(s);
      s.output.PaintRows(1, 25);
      s.output.Show(YearByYearSummary(data));
      break;
    }
    case 7:
      return kReviewMenu;
    default:
      ShowNotAvailable(s.ctx);
      break;
  }
  return kMainMenu;
}

int TradeTypeChoice(ReportSession& s, const MenuChoice& choice) {
  if (choice.Is(MenuChoice::Kind::kBack)) return kMainMenu;
  // Unlike kBack, which goes up to the main report menu, kFirstMenu leaves the report program
  // altogether.
  if (choice.Is(MenuChoice::Kind::kFirstMenu)) return kEndProgram;
  if (!choice.IsItem()) return kTradeTypeMenu;
  if (choice.item >= 1 && choice.item <= 5) {
    const ReportData& data = Figures(s);
    s.output.PaintRows(1, 25);
    // The items stand in the order of the OverallSummary values, so the number converts directly:
    // item 3, "Open Trades", becomes kOpen. The range test above keeps other numbers out of the
    // cast.
    s.output.Show(OverallSummaryReport(data, static_cast<OverallSummary>(choice.item)));
  } else {
    ShowNotAvailable(s.ctx);
  }
  return kTradeTypeMenu;
}

// The review screens return here when left, and the review menu is shown again; only kBack and
// kFirstMenu lead elsewhere.
int ReviewChoice(ReportSession& s, const MenuChoice& choice) {
  if (choice.Is(MenuChoice::Kind::kBack)) return kMainMenu;
  if (choice.Is(MenuChoice::Kind::kFirstMenu)) return kEndProgram;
  if (choice.IsItem() && choice.item == 1) {
    ReviewSystemRules(s.ctx, s.results);
  } else if (choice.IsItem() && choice.item == 2) {
    ReviewAccountSetUp(s.ctx, s.results.inputs);
  } else if (choice.IsItem()) {
    ShowNotAvailable(s.ctx);
  }
  return kReviewMenu;
}

}  // namespace

// Does the work once per ReportFigures: later calls return the stored data and do not look at r
// again, so another set of results needs another object.
const ReportData& ReportFigures::Prepare(ScreenContext& ctx, const TestedResults& r) {
  if (!summaries_) {
    ShowNotice(ctx, "Preparing Summaries...");
    // Presents the notice before the long calculation starts, so that the user sees it during the
    // wait.
    ctx.console.Present();
    summaries_ = PrepareSummaries(r.db, r.inputs);
    // ReportData keeps references to the database, the inputs and *summaries_. The summaries must
    // therefore exist first and stay in place, and r must outlive this object.
    data_ = std::make_unique<ReportData>(ReportData{r.db, r.inputs, *summaries_, r.systemTitle});
    ClearNotice(ctx);
  }
  return *data_;
}

// Each round shows one menu, carries out the choice and takes the next menu number from it, until
// kEndProgram or the end of the tour.
void RunReportMenus(ReportSession& s) {
  SetUpMenus(s);
  int menu = kMainMenu;
  while (menu != kEndProgram) {
    // Menu 0 comes only from the tour script. Without this return it would fall through to the
    // review menu, which is the last case of the selection below.
    if (s.ctx.QuickTour() && menu == 0) return;
    const Menu& shown = menu == kMainMenu        ? MainReportMenu()
                        : menu == kTradeTypeMenu ? TradeTypeMenu()
                                                 : ReviewMenu();
    if (menu != kMainMenu) {
      SetNormalColours(s.ctx);
      ClearScreen(s.ctx);
    }
    // Set anew each round, so a menu opens on its first item, also after a report.
    int highlighted = 1;
    const MenuChoice choice = ShowMenu(s.ctx, s.menuProgram, shown, highlighted);
    const int next = menu == kMainMenu        ? MainMenuChoice(s, choice)
                     : menu == kTradeTypeMenu ? TradeTypeChoice(s, choice)
                                              : ReviewChoice(s, choice);
    // A report or a cancelled printout must not leave the output directed to the printer when the
    // next menu comes up.
    s.output.BackToScreen();
    // In the tour the script names the next menu (0 after its last step).
    menu = s.ctx.QuickTour() && next != kEndProgram ? s.ctx.tour.NextMenu() : next;
  }
}

}  // namespace vt
