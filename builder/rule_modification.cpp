// The rule-modification screen of a chosen system: its rules seven to a page; F5 switches a
// rule between super and normal, Del deletes it, Ins takes the system into memory to add
// rules. When the catalogue was reached to copy, the copy is made first.
#include <algorithm>
#include <string>

#include "builder/builder_flow.h"
#include "builder/builder_session.h"
#include "screen/prompts.h"
#include "screen/title_field.h"
#include "screen/views/rule_listing.h"
#include "screen/zones.h"

namespace vt {

namespace {

const std::string kBar(1, cp::kVertical);

int CatalogueIndex(int systemNumber) {
  return systemNumber - 1;
}

// Copies the system: a new last catalogue record with the typed title and today's date, and
// the source's rules appended. Returns the copy's number, or 0 when the copy was cancelled.
int CopySystem(ScreenContext& ctx, BuilderFiles& files, int source) {
  ShowNotice(ctx, "This system will be copied so that it can be modified.");
  PrintRow(ctx, "Hit ENTER to accept or any other key to cancel.", 24, 0);
  const std::string key = WaitKey(ctx);
  ClearRows(ctx, 17, 19);
  if (KeyCode(key) != key::kEnter) return 0;
  PrintRow(ctx, "Enter Title of New System (40 Char. Max)", 24, 0);
  const std::string title = ReadTitle(ctx, 25);
  StoredSystem copy;
  Check(ReadSystem(files.directory, source, copy));
  copy.system.title.Assign(title);
  copy.system.dateCreated.Assign(TodayAsCreationDate(ctx.console));
  int number = 0;
  Check(AppendSystem(files.directory, copy, number));
  Check(ScanCatalogue(files.directory, files.catalogue));
  return number;
}

int RuleCountOf(const BuilderFiles& files, int systemNumber) {
  return files.catalogue.systems[CatalogueIndex(systemNumber)].system.TotalRules();
}

void DrawKeyLines(ScreenContext& ctx) {
  PrintRow(
      ctx,
      std::string("Select Rule to modify with ") + cp::kArrowUp + cp::kArrowDown + ", PgUp, PgDn",
      24, 0);
  PrintRow(ctx,
           "F1=Help " + kBar + " F5=SUPER/Normal " + kBar + " Del=Delete Rule " + kBar +
               " Ins=Add Rules " + kBar + " F10=Finished",
           25, 0);
}

void SwitchSuper(const BuilderFiles& files, int systemNumber, int ordinal) {
  const CatalogueEntry& entry = files.catalogue.systems[CatalogueIndex(systemNumber)];
  StoredSystem stored;
  Check(ReadSystem(files.directory, systemNumber, stored));
  Rule rule = stored.rules[ordinal - 1];
  rule.isSuper = rule.isSuper == -1 ? 0 : -1;
  Check(WriteRuleInPlace(files.directory, entry.firstRuleRecord + ordinal - 1, rule));
}

void DeleteRule(BuilderFiles& files, int systemNumber, int ordinal) {
  RewritePlan plan;
  plan.kind = RewritePlan::Kind::kDeleteRule;
  plan.systemNumber = systemNumber;
  plan.ruleOrdinal = ordinal;
  Check(SystemFileRewrite(files.directory, plan));
  Check(ScanCatalogue(files.directory, files.catalogue));
}

// Where the highlight stands in the listing: the page and its row.
struct ListingCursor {
  int page = 1;
  int row = 1;
};

// The listing's pages and the rows of the cursor's page for a system of `rules` rules; the
// cursor's page is brought into range.
struct ListingShape {
  int pages = 0;
  int rowsOnPage = 0;
};
ListingShape ShapeOf(int rules, ListingCursor& cursor) {
  ListingShape shape;
  shape.pages = rules == 0 ? 0 : (rules - 1) / kRulesPerPage + 1;
  if (shape.pages > 0 && cursor.page > shape.pages) cursor.page = shape.pages;
  if (cursor.page < 1) cursor.page = 1;
  shape.rowsOnPage =
      shape.pages == 0 ? 0 : std::min(kRulesPerPage, rules - kRulesPerPage * (cursor.page - 1));
  return shape;
}

int NextPage(int page, int pages) {
  return pages == 0 ? 1 : page % pages + 1;
}
int PreviousPage(int page, int pages) {
  return page <= 1 ? (pages == 0 ? 1 : pages) : page - 1;
}

// Up, Down, PgUp and PgDn move the cursor, wrapping from the last page to the first and back;
// false for any other key.
bool MoveCursor(ListingCursor& c, int code, const ListingShape& shape) {
  switch (code) {
    case key::kDown:
      if (++c.row > shape.rowsOnPage) {
        c.page = NextPage(c.page, shape.pages);
        c.row = 1;
      }
      return true;
    case key::kUp:
      if (--c.row < 1) {
        c.page = PreviousPage(c.page, shape.pages);
        c.row = 1;
      }
      return true;
    case key::kPgDn:
      c.page = NextPage(c.page, shape.pages);
      c.row = 1;
      return true;
    case key::kPgUp:
      c.page = PreviousPage(c.page, shape.pages);
      c.row = 1;
      return true;
    default:
      return false;
  }
}

}  // namespace

BuilderStep RuleModificationScreen(BuilderScreen& screen, BuilderFiles& files, ListedRules& listed,
                                   SystemInMemory& system, int systemNumber, bool copying) {
  ScreenContext& ctx = screen.ctx;
  listed.FromFiles();
  listed.listedSystem = systemNumber;
  ShowRulePage(ctx, listed.Source(files.directory), 1);
  if (copying) {
    systemNumber = CopySystem(ctx, files, systemNumber);
    if (systemNumber == 0) return BuilderStep::kCatalogue;
    listed.listedSystem = systemNumber;
  }

  ListingCursor cursor;
  for (;;) {
    const ListingShape shape = ShapeOf(RuleCountOf(files, systemNumber), cursor);
    // Row 1 too: the screen title is gone after "This feature not yet available" (F1).
    PrintRow(ctx, ctx.programTitle, 1, 1);
    ShowRulePage(ctx, listed.Source(files.directory), cursor.page,
                 shape.rowsOnPage > 0 ? cursor.row : 0);
    DrawKeyLines(ctx);
    PrintRow(ctx, files.catalogue.systems[CatalogueIndex(systemNumber)].system.title.Trimmed(), 2,
             1);

    const int code = KeyCode(WaitKey(ctx));
    if (MoveCursor(cursor, code, shape)) continue;
    const int ordinal = kRulesPerPage * (cursor.page - 1) + cursor.row;
    const bool onRule = shape.rowsOnPage > 0 && cursor.row <= shape.rowsOnPage;
    switch (code) {
      case key::kF5:
        if (onRule) SwitchSuper(files, systemNumber, ordinal);
        cursor.row = 1;
        break;
      case key::kDel:
        if (onRule) {
          DeleteRule(files, systemNumber, ordinal);
          const int left = RuleCountOf(files, systemNumber);
          const int lastPage = left == 0 ? 1 : (left - 1) / kRulesPerPage + 1;
          // The page no longer holds a rule.
          if (cursor.page > lastPage) cursor.page = lastPage;
        }
        cursor.row = 1;
        break;
      case key::kIns: {
        StoredSystem stored;
        Check(ReadSystem(files.directory, systemNumber, stored));
        system.Load(stored, systemNumber);
        listed.FromMemory(system);
        ctx.programTitle = "MODIFYING SYSTEM";
        return BuilderStep::kDialogue;
      }
      case key::kF1:
        ShowNotAvailable(ctx);
        break;
      case key::kEsc:
      case key::kF10:
        return BuilderStep::kCatalogue;
      default:
        break;
    }
  }
}

}  // namespace vt
