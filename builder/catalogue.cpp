// The catalogue screen: the saved systems ten to a page, chosen by the arrows or by number,
// retitled with F2, deleted with Del, reviewed with F7.
#include <string>

#include "builder/builder_flow.h"
#include "builder/builder_session.h"
#include "builder/title_input.h"
#include "data/number_text.h"
#include "screen/help_viewer.h"
#include "screen/prompts.h"
#include "screen/views/rule_listing.h"
#include "screen/zones.h"

namespace vt {

namespace {

constexpr int kSystemsPerPage = 10;
const std::string kBar(1, cp::kVertical);

int SystemCount(const BuilderSession& s) { return static_cast<int>(s.catalogue.systems.size()); }

int PageCount(int systems) { return (systems - 1) / kSystemsPerPage + 1; }

// Systems on a page (the last page has the remaining ones).
int RowsOnPage(int systems, int page) {
  const int rows = systems - kSystemsPerPage * (page - 1);
  return rows < kSystemsPerPage ? rows : kSystemsPerPage;
}

void DrawCatalogueFrame(BuilderSession& s) {
  ScreenContext& ctx = s.screen;
  ClearRows(ctx, 1, 25);
  PrintRow(ctx, ctx.programTitle, 1, 1);
  if (s.copying) {
    PrintRow(ctx, "COPY AND MODIFY", 3, 1);
    PrintRow(ctx, std::string("Select System to") + " Copy and" + " Modify", 6, 1);
  } else {
    PrintRow(ctx, s.menus[kCreateMenu].title, 3, 1);
    PrintRow(ctx, std::string("Select System to") + " Modify", 6, 1);
  }
  PrintRow(ctx,
           std::string("Select with ") + cp::kArrowUp + cp::kArrowDown +
               " or type System # - then ENTER",
           24, 0);
  PrintRow(ctx,
           "F1=Help " + kBar + " F2=Change Title " + kBar + " F7=Rules " + kBar +
               " Del=Delete System " + kBar + " F10=Main Menu",
           25, 0);
}

void DrawCataloguePage(BuilderSession& s, int page, int row) {
  ScreenContext& ctx = s.screen;
  TextScreen& screen = ctx.Screen();
  ClearRows(ctx, 7, 18);
  const int rows = RowsOnPage(SystemCount(s), page);
  for (int i = 1; i <= rows; ++i) {
    const int number = kSystemsPerPage * (page - 1) + i;
    const TradingSystem& system = s.catalogue.systems[number - 1].system;
    if (i == row) SetHighlightColours(ctx);
    else SetNormalColours(ctx);
    screen.Locate(7 + i, 11);
    screen.Print(NumberText(number) + ")");
    screen.Locate(7 + i, 15);
    screen.Print(system.title.Raw());
    screen.Locate(7 + i, 56);
    screen.Print(system.dateCreated.Raw());
  }
  SetNormalColours(ctx);
}

void Retitle(BuilderSession& s, int number) {
  ScreenContext& ctx = s.screen;
  StoredSystem stored;
  Check(ReadSystem(s.directory, number, stored));
  PrintRow(ctx, "Enter New Title for System (40 Char. Max)", 22, 0);
  ClearRows(ctx, 23, 23);
  stored.system.title.Assign(ReadTitle(s, 23));
  Check(WriteSystemInPlace(s.directory, number, stored.system));
  s.catalogue.systems[number - 1].system.title = stored.system.title;
  ClearRows(ctx, 22, 23);
}

void DeleteSystem(BuilderSession& s, int number) {
  RewritePlan plan;
  plan.kind = RewritePlan::Kind::kDeleteSystem;
  plan.systemNumber = number;
  Check(SystemFileRewrite(s.directory, plan));
}

}  // namespace

BuilderStep CatalogueScreen(BuilderSession& s) {
  ScreenContext& ctx = s.screen;
  int page = 1, row = 1;
  for (;;) {
    ctx.programTitle = "MODIFYING SYSTEM";
    s.ListFromFiles();
    Check(ScanCatalogue(s.directory, s.catalogue));
    const int count = SystemCount(s);
    if (count == 0) {
      ClearRows(ctx, 1, 25);
      PrintRow(ctx, ctx.programTitle, 1, 1);
      ShowNotice(ctx, "No systems available to modify - must create new.");
      ctx.Screen().Locate(21, 30);
      HitAnyKey(ctx);
      return BuilderStep::kEnd;
    }
    const int pages = PageCount(count);
    if (page > pages) page = pages;
    if (row > RowsOnPage(count, page)) row = 1;
    DrawCatalogueFrame(s);
    std::string typed;
    int chosen = 0;
    bool redraw = false;
    while (chosen == 0 && !redraw) {
      DrawCataloguePage(s, page, row);
      const std::string key = WaitKey(ctx);
      const int code = KeyCode(key);
      const int rows = RowsOnPage(count, page);
      const int highlighted = kSystemsPerPage * (page - 1) + row;
      if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
        if (typed.size() >= 2) {
          ctx.console.Audio().Beep();
        } else {
          typed += key[0];
          SetNormalColours(ctx);
          ctx.Screen().Locate(24, 46);
          ctx.Screen().Print(typed);
        }
        continue;
      }
      switch (code) {
        case key::kDown:
          if (++row > rows) {
            page = page % pages + 1;
            row = 1;
          }
          break;
        case key::kUp:
          if (--row < 1) {
            page = page == 1 ? pages : page - 1;
            row = 1;
          }
          break;
        case key::kPgDn: page = page % pages + 1; row = 1; break;
        case key::kPgUp: page = page == 1 ? pages : page - 1; row = 1; break;
        case key::kEnter:
          if (typed.empty()) {
            chosen = highlighted;
          } else {
            const int number = std::stoi(typed);
            if (number >= 1 && number <= count) chosen = number;
            typed.clear();
            PrintRow(ctx,
                     std::string("Select with ") + cp::kArrowUp + cp::kArrowDown +
                         " or type System # - then ENTER",
                     24, 0);
          }
          break;
        case key::kF2:
          Retitle(s, highlighted);
          break;
        case key::kDel:
          if (AskAreYouSure(ctx) == "Y") {
            DeleteSystem(s, highlighted);
            redraw = true;
          }
          break;
        case key::kF7:
          s.listedSystem = highlighted;
          ReviewRules(ctx, s.Listing());
          redraw = true;
          break;
        case key::kF1:
          ShowHelp(ctx, HelpTopic::kBuilderSystems);
          redraw = true;
          break;
        case key::kEsc:
        case key::kF10:
          s.copying = false;
          return s.modify ? BuilderStep::kEnd : BuilderStep::kCreateMenu;
        default:
          break;
      }
    }
    if (chosen == 0) continue;
    if (RuleModificationScreen(s, chosen) == BuilderStep::kDialogue) return BuilderStep::kDialogue;
  }
}

}  // namespace vt
