// The account set-up editor on a vtacct.ini of a test directory.
#include "screen/views/account_editor.h"

#include <unistd.h>

#include "data/settings_files.h"
#include "screen/tests/screen_fixture.h"

namespace vt {
namespace {

using testing::ScreenTest;

// Each test gets a default account file of its own in a temporary directory, and an editor pointed
// at it.
class ScreenAccount : public ScreenTest {
 protected:
  void SetUp() override {
    editor_.path = dir_.File("vtacct.ini");
    ASSERT_TRUE(CreateDefaultAccount(editor_.path));
  }
  // Reads the file afresh, so the tests judge what was written and not what the editor holds in
  // memory.
  AccountSettings Stored() {
    AccountSettings a;
    EXPECT_TRUE(ReadAccount(editor_.path, a));
    return a;
  }
  // Runs the editor; lastKeyCode_ tells how it was left: 0 Enter (or the tour), 68 Esc, 99 Esc
  // after changes.
  void EditAccount() {
    switch (vt::EditAccount(ctx_, editor_)) {
      case AccountExit::kAccepted:
        lastKeyCode_ = 0;
        break;
      case AccountExit::kBack:
        lastKeyCode_ = 68;
        break;
      case AccountExit::kBackAfterChanges:
        lastKeyCode_ = 99;
        break;
    }
  }
  testing::TemporaryDirectory dir_;
  AccountEditor editor_;
  // -1 matches none of the three exits, so a run that never returned normally cannot pass for one.
  int lastKeyCode_ = -1;
};

TEST_F(ScreenAccount, ShowsTheSevenItems) {
  RecordScreens();
  // The keys are queued before the editor runs, since it reads them until it is left.
  Keys("{Esc}");
  EditAccount();
  EXPECT_EQ(lastKeyCode_, 68);  // Esc without a change
  EXPECT_TRUE(Seen("Set up Account"));
  EXPECT_TRUE(Seen("1) Initial balance"));
  EXPECT_TRUE(Seen("$ 25000"));
  EXPECT_TRUE(Seen("7) Annual interest rate earned on uninvested cash"));
  EXPECT_TRUE(Seen("Enter number of item to change or Enter to accept."));
  EXPECT_TRUE(Seen("Esc to back up"));
  EXPECT_EQ(Cells(8, 60, 62), " 7%");
  EXPECT_EQ(Cells(9, 60, 62), " 6%");
  EXPECT_EQ(Cells(7, 60, 63), "NONE");
  EXPECT_EQ(GoldenAtWait(1, "account"), "");
}

TEST_F(ScreenAccount, TheTestSettingsInForceAreNamedInOneLine) {
  editor_.settingsLine = "Extended test settings in force (vttest.json): costs, limits";
  RecordScreens();
  Keys("{Esc}");
  EditAccount();
  EXPECT_EQ(GoldenAtWait(1, "account_settings"), "");
}

TEST_F(ScreenAccount, GoldenItemPrompt) {
  RecordScreens();
  // 6 opens the item's prompt, the first Esc leaves that prompt and the second leaves the editor.
  // The second wait is therefore the one with the prompt open.
  Keys("6{Esc}{Esc}");
  EditAccount();
  EXPECT_EQ(GoldenAtWait(2, "account_item_prompt"), "");
}

// Three presses of 5 bring the setting round to NONE again, yet Esc still reports changes: what
// counts is that a key changed something, not whether the final values differ.
TEST_F(ScreenAccount, BorrowToggleCountsAsAChange) {
  RecordScreens();
  Keys("5");
  Keys("5");
  Keys("5{Esc}");
  EditAccount();
  EXPECT_TRUE(Seen("UNLIMITED"));
  EXPECT_TRUE(Seen("50% MARGIN"));
  EXPECT_TRUE(Seen(" Esc to reset "));
  EXPECT_EQ(GoldenAtWait(2, "account_changed"), "");
  EXPECT_EQ(Cells(7, 60, 63), "NONE");
  EXPECT_EQ(lastKeyCode_, 99);
  EXPECT_EQ(Stored(), AccountSettings{});  // the file keeps its old content
}

TEST_F(ScreenAccount, RatesAndAmountsAreStoredOnEnter) {
  // The first key of each case picks item 6 and the rest is the typed rate: 12 becomes 0.12 and
  // 0.5 stays as it is. 1 is the border case, kept as 1.0 and shown as 100%.
  struct Case {
    const char* keys;
    float borrowRate;
    const char* shown;
  };
  // A rate above 1 is taken as a percentage.
  for (const Case c : {Case{"612{Enter}", 0.12f, " 12%"}, Case{"60.5{Enter}", 0.5f, " 50%"},
                       Case{"61{Enter}", 1.0f, " 100%"}}) {
    Keys(c.keys);
    // The Enter in the case ends the typing; this one accepts the account and writes the file.
    Keys("{Enter}");
    EditAccount();
    EXPECT_EQ(lastKeyCode_, 0);
    EXPECT_FLOAT_EQ(Stored().borrowRate, c.borrowRate) << c.keys;
    // A second run loads the stored rate again, so the cells checked come from the file.
    Keys("{Esc}");
    EditAccount();
    // The last column follows from the text's length: " 12%" has 4 characters and fills columns 60
    // to 63.
    EXPECT_EQ(Cells(8, 60, 59 + static_cast<int>(std::string(c.shown).size())), c.shown);
  }
  Keys("1abc{Enter}-1500.5{Enter}");  // text that is no number is asked for again
  Keys("3{Esc}");                     // Esc while typing leaves the item as it was
  Keys("{Enter}");
  EditAccount();
  EXPECT_FLOAT_EQ(Stored().initialBalance, -1500.5f);
  // Item 3 was opened and left with Esc, so it keeps the default amount.
  EXPECT_FLOAT_EQ(Stored().targetInvestment, 3000);
}

TEST_F(ScreenAccount, EnterWithoutChangesRewritesTheSameRecord) {
  AccountSettings before = Stored();
  Keys("{Enter}");
  EditAccount();
  EXPECT_EQ(lastKeyCode_, 0);
  EXPECT_EQ(Stored(), before);
}

TEST_F(ScreenAccount, WithAnArgumentTheNoticeReplacesThePromptLines) {
  editor_.promptLines = false;  // the program was started with an argument
  RecordScreens();
  // Item 2, the amount 100, Enter to end the typing and Enter to accept.
  Keys("2100{Enter}{Enter}");
  EditAccount();
  EXPECT_TRUE(Seen("These are your trading account parameters, which can be modified."));
  EXPECT_FALSE(Seen("Enter number of item to change"));
  EXPECT_EQ(GoldenAtWait(1, "account_notice"), "");
  EXPECT_FLOAT_EQ(Stored().weeklyInvestment, 100);
}

// In the tour the 1 does not open item 1: a key just passes the screen, reported as accepted with
// the file unchanged. F10 ends the program by an exception.
TEST_F(ScreenAccount, QuickTourPassesWithoutWriting) {
  ctx_.tour.active = true;
  editor_.promptLines = false;
  Keys("1");
  EditAccount();
  EXPECT_EQ(lastKeyCode_, 0);
  EXPECT_EQ(Stored(), AccountSettings{});
  Keys("{F10}");
  EXPECT_THROW(EditAccount(), EndProgram);
}

// The key only dismisses the message, which names the file; the editor then returns as if left
// with Esc and no changes.
TEST_F(ScreenAccount, ADamagedFileIsReported) {
  testing::WriteTextFile(editor_.path, "short");
  RecordScreens();
  Keys("x");
  EditAccount();
  EXPECT_EQ(lastKeyCode_, 68);
  EXPECT_TRUE(Seen("vtacct.ini"));
}

// Blanks around a number are allowed, but the whole text must be one number: a trailing letter, a
// second point or a lone sign is refused.
TEST(ScreenAccountNumbers, TypedNumbers) {
  EXPECT_EQ(ParseTypedNumber(" 12 "), 12);
  EXPECT_EQ(ParseTypedNumber("-3.5"), -3.5);
  EXPECT_EQ(ParseTypedNumber(".07"), 0.07);
  EXPECT_FALSE(ParseTypedNumber(""));
  EXPECT_FALSE(ParseTypedNumber("1.2.3"));
  EXPECT_FALSE(ParseTypedNumber("12a"));
  EXPECT_FALSE(ParseTypedNumber("-"));
}

}  // namespace
}  // namespace vt
