#include "screen/menu_engine.h"

#include <algorithm>
#include <string>

#include "data/number_text.h"
#include "screen/help_viewer.h"
#include "screen/prompts.h"
#include "screen/rule_listing.h"
#include "screen/zones.h"

namespace vt {

namespace {

int ItemCount(const ScreenContext& ctx) {
  if (ctx.currentMenu < 0 || ctx.currentMenu >= kMenuCount) return 0;
  return ctx.menuItemCount[ctx.currentMenu];
}

// The text of all item numbers run together: 12345 for five items, 12345678910 for ten.
std::string ItemNumbers(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i);
  return text;
}

void RedrawAfterHelp(ScreenContext& ctx) {
  if (ctx.menuFooterShown) {
    ClearRows(ctx, 2, 25);
  } else {
    DrawScreenFrame(ctx);
  }
  DrawMenu(ctx);
}

void ShowTourNarration(ScreenContext& ctx) {
  if (ctx.currentMenu == 0 && ctx.builderActive) {
    ShowMessageBox(ctx, "You are about to observe an entire (albeit simple) trading system built",
                   "through menus.  The procedure is exactly as if you had selected CREATE",
                   "from the Main Menu, except that all selections are made for you. (more)");
    TourWaitKey(ctx);
    ShowMessageBox(ctx, "During normal operation, various 'F' keys have special functions, such as",
                   "F1=HELP for the screen being viewed, F7=REVIEW all rules in the active",
                   "system, etc.  THESE KEYS ARE ALL DISBALED DURING THE QUICK TOUR.");
  }
  if (ctx.tourStep == 1 && ctx.reportActive) {
    ShowMessageBox(ctx, "While the bottom-line results of the system were shown during testing,",
                   "the REPORTS module allows quantitative breakdown of the results by year,",
                   "industry group, stock, etc.  3 example reports will be shown in the tour.");
  }
}

}  // namespace

void DrawScreenFrame(ScreenContext& ctx) {
  ClearRows(ctx, 1, 25);
  PrintRow(ctx, ctx.programTitle, 1, 1);
  if (ctx.currentMenu >= 0 && ctx.currentMenu < kMenuCount) {
    for (int line = 1; line <= 3; ++line) {
      if (ctx.headerRow[line] < 1) continue;
      PrintRow(ctx, ctx.menuHeaderText[ctx.currentMenu][line], ctx.headerRow[line],
               ctx.headerAlign[line]);
    }
  }
  PrintRow(
      ctx,
      std::string("Type choice or select with ") + cp::kArrowUp + cp::kArrowDown + " - then ENTER",
      24, 0);
}

void DrawMenu(ScreenContext& ctx) {
  TextScreen& s = ctx.Screen();
  const ConfigRecord& c = ctx.config;
  PrintRow(ctx, ctx.programTitle, 1, 1);
  if (ctx.builderActive && ctx.currentRuleNumber > 0 && ctx.currentMenu >= 2) {
    PrintRow(ctx, ctx.ruleClassWord + " RULE #" + NumberText(ctx.currentRuleNumber), 2, 1);
  }
  if (ctx.menuFooterShown) {
    PrintRow(ctx, std::string("Select with ") + cp::kArrowUp + cp::kArrowDown + " - Then ENTER", 24,
             1);
    PrintRow(ctx, std::string("F1=Help  ") + cp::kVertical + "  Esc=Back Up", 25, 0);
  }
  ClearRows(ctx, 7, 18);
  if (ctx.QuickTour() && ctx.tourStep > 0 && ctx.tourStep <= kTourSteps) {
    ctx.highlightedItem = ctx.tourItem[ctx.tourStep];
  }
  const int n = ItemCount(ctx);
  for (int i = 1; i <= n; ++i) {
    std::string text = ctx.menuItemText[ctx.currentMenu][i];
    text.resize(40, ' ');
    s.Locate(i + ctx.itemRowOffset, 17);
    if (i == ctx.highlightedItem) {
      const bool greyExit = ctx.currentMenu == 2 && i == 6 &&
                            (ctx.currentRuleClass == 1 || ctx.currentRuleClass == 3);
      if (greyExit) {
        s.SetColour(8, c.textBg);
      } else {
        SetHighlightColours(ctx);
      }
    } else {
      s.SetColour(ctx.menuItemColour[ctx.currentMenu][i], c.textBg);
    }
    s.Print(NumberText(i) + ") " + text);
    if (i == ctx.highlightedItem) SetNormalColours(ctx);
  }
  if (ctx.QuickTour()) {
    ShowTourBanner(ctx);
    ShowTourNarration(ctx);
    TourWaitKey(ctx);
  }
}

int MenuSelect(ScreenContext& ctx) {
  while (true) {
    if (ctx.QuickTour()) {
      const int step = std::clamp(ctx.tourStep, 1, kTourSteps);
      ctx.highlightedItem = ctx.tourItem[step];
      ctx.tourStep = step < kTourSteps ? step + 1 : step;
      ctx.currentMenu = ctx.tourMenu[ctx.tourStep];
      return ctx.highlightedItem;
    }
    const int n = ItemCount(ctx);
    const std::string key = WaitKey(ctx);
    const int code = KeyCode(key);
    if (code == key::kDown) {
      ctx.highlightedItem = ctx.highlightedItem >= n ? 1 : ctx.highlightedItem + 1;
      DrawMenu(ctx);
    } else if (code == key::kUp) {
      ctx.highlightedItem = ctx.highlightedItem <= 1 ? n : ctx.highlightedItem - 1;
      DrawMenu(ctx);
    } else if (code == key::kEsc) {
      return kMenuBack;
    } else if (code == key::kF10) {
      if (ctx.currentMenu == 0 || ctx.currentMenu == 1) return kMenuBack;
      if (AskAreYouSure(ctx) == "Y") {
        ctx.currentMenu = 1;
        return 0;
      }
    } else if (code == key::kF7) {
      ReviewRules(ctx);
      RedrawAfterHelp(ctx);
    } else if (code == key::kF1) {
      ShowHelp(ctx, 0);
      RedrawAfterHelp(ctx);
    } else if (code == key::kEnter) {
      return ctx.highlightedItem;
    } else {
      // A digit selects at once. With ten items the key 0 stands in the text "10" and
      // selects item 10.
      const std::size_t at = key.empty() ? std::string::npos : ItemNumbers(n).find(key);
      if (at == std::string::npos) return 0;
      ctx.highlightedItem = static_cast<int>(at) + 1 > n ? n : static_cast<int>(at) + 1;
      return ctx.highlightedItem;
    }
  }
}

}  // namespace vt
