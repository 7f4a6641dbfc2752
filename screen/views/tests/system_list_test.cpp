// The list of saved systems over system files of a test directory.
#include "screen/views/system_list.h"

#include <unistd.h>

#include "screen/tests/screen_fixture.h"
#include "screen/zones.h"
#include "systems/system_files.h"

namespace vt {
namespace {

using testing::ScreenTest;

// Googletest builds a new fixture object for each test, so the directory and the list state start
// afresh there. Within one test, state_ carries over from one Choose call to the next.
class ScreenSystemList : public ScreenTest {
 protected:
  void SetUp() override {
    ctx_.programTitle = "TEST SYSTEM";
    list_.directory = dir_.Path().string();
    list_.heading = "SELECT SYSTEM TO TEST";
    list_.subheading = "SYSTEM TITLE                                DATE CREATED";
    list_.subheadingAlign = 0;
    list_.prompt = std::string("Select with ") + cp::kArrowUp + cp::kArrowDown +
                   " or type system # - then ENTER";
    list_.help = HelpTopic::kTesterSystems;
  }
  void AddSystems(int count) {
    for (int i = 1; i <= count; ++i) {
      StoredSystem s;
      s.system.title.Assign("System number " + std::to_string(i));
      s.system.dateCreated.Assign("03-07-1991");
      int number = 0;
      // ASSERT_TRUE returns from the function it stands in, so this helper has to stay void.
      ASSERT_TRUE(AppendSystem(list_.directory, s, number));
    }
  }
  // The whole key script is queued before the list runs, so it has to end with something that
  // makes ChooseSystem return.
  SystemListChoice Choose(std::string_view keys) {
    Keys(keys);
    return ChooseSystem(ctx_, list_, state_);
  }
  testing::TemporaryDirectory dir_;
  SystemList list_;
  SystemListState state_;
};

TEST_F(ScreenSystemList, KeysChooseOrLeave) {
  // Twelve systems take more than one page: {PgDn} lands on system 11, one {Down} gives 12 and a
  // second wraps round to 1.
  AddSystems(12);
  using Kind = SystemListChoice::Kind;
  struct Case {
    const char* keys;
    Kind kind;
    int system;
  };
  const Case cases[] = {
      {"{Enter}", Kind::kChosen, 1},
      {"{Down}{Down}{Enter}", Kind::kChosen, 3},
      {"{PgDn}{Down}{Enter}", Kind::kChosen, 12},
      {"{PgDn}{Down}{Down}{Enter}", Kind::kChosen, 1},  // past the last row: the next page
      {"{Up}{Enter}", Kind::kChosen, 11},               // before row 1: the previous page
      {"12{Enter}", Kind::kChosen, 12},
      {"123{Enter}", Kind::kChosen, 12},       // a third digit beeps
      {"99{Enter}{Enter}", Kind::kChosen, 1},  // out of range: cleared
      {"{Esc}", Kind::kLeft, 0},
      {"{F10}", Kind::kLeft, 0},
  };
  for (const Case& c : cases) {
    // Without the reset a case would start from the row where the one before it ended.
    state_ = {};
    const SystemListChoice choice = Choose(c.keys);
    EXPECT_EQ(choice.kind, c.kind) << c.keys;
    EXPECT_EQ(choice.system, c.system) << c.keys;
    EXPECT_EQ(console_.KeysLeft(), 0u) << c.keys;
  }
  // The count covers the whole table: the third digit of 123 gives the one beep, and the
  // out-of-range 99 gives none.
  EXPECT_EQ(console_.Beeps(), 1);
}

TEST_F(ScreenSystemList, PageAndRetitle) {
  AddSystems(12);
  RecordScreens();
  const SystemListChoice choice = Choose("{Down}{F2}New title{Enter}{Esc}");
  EXPECT_EQ(choice.kind, SystemListChoice::Kind::kLeft);
  // Waits count from 1: the first is the list before any key, the third follows {Down} and {F2}.
  EXPECT_EQ(GoldenAtWait(1, "system_list"), "");
  EXPECT_EQ(GoldenAtWait(3, "system_list_retitle"), "");  // the field, before the typing
  Catalogue catalogue;
  ASSERT_TRUE(ScanCatalogue(list_.directory, catalogue));
  // Index 1 is the second system, reached by {Down}; the new title must be both in the files and
  // in the list's own copy.
  EXPECT_EQ(catalogue.systems[1].system.title.Trimmed(), "New title");
  EXPECT_EQ(state_.catalogue.systems[1].system.title.Trimmed(), "New title");
  EXPECT_EQ(state_.row, 2);  // the list comes back where it was left
}

TEST_F(ScreenSystemList, DeleteAfterConfirmationAndEmptyFiles) {
  AddSystems(2);
  // The n keeps system 1 and the y deletes it, so system 2 is the one left.
  EXPECT_EQ(Choose("{Del}n{Del}y{Esc}").kind, SystemListChoice::Kind::kLeft);
  Catalogue catalogue;
  ASSERT_TRUE(ScanCatalogue(list_.directory, catalogue));
  ASSERT_EQ(catalogue.systems.size(), 1u);
  EXPECT_EQ(catalogue.systems[0].system.title.Trimmed(), "System number 2");
  // Deleting the last system ends the list by itself, without {Esc}.
  EXPECT_EQ(Choose("{Del}y").kind, SystemListChoice::Kind::kEmpty);
}

}  // namespace
}  // namespace vt
