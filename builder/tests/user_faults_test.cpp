// rulebild as a user meets it: what a screen must show and keep (the super rule's status, the
// last notice, the title field's row, the screen title after F1), record texts drawn as their
// glyphs.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "builder/tests/builder_fixture.h"

namespace vt {
namespace {

using BuilderAsMet = BuilderFixture;

// A Sell rule holding a position 12 weeks, made a super rule.
const char kSellSuperRule[] =
    "1"
    "264"
    "12{Enter}"
    "12";

TEST_F(BuilderAsMet, SuperRuleConfirmationSaysWhatWasChosen) {
  const BuilderRun run = Run("", std::string(kSellSuperRule) + "{Enter}5Super{Enter}", true);
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  const std::string confirmation = ScreenShowing(run, "Hit Enter to Accept or F10 to redo");
  EXPECT_NE(confirmation.find("SUPER RULE - Rule can trigger action by itself - "),
            std::string::npos)
      << confirmation;
  EXPECT_EQ(CheckBuilderGolden(confirmation, "accept_super_rule_alone"), "");
  ASSERT_EQ(Rules().size(), 1u);
  EXPECT_EQ(Rules()[0].isSuper, -1);
}

TEST_F(BuilderAsMet, SystemSavedStaysUpForASecondOrUntilAKey) {
  BuilderRun run = Run("",
                       "1"
                       "264"
                       "12{Enter}"
                       "11{Enter}5Kept{Enter}",
                       true);
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  EXPECT_NE(run.finalScreen.find("System Saved"), std::string::npos);
  EXPECT_NEAR(run.secondsTaken, 1.0, 0.05);
  std::filesystem::remove(Path(kCatalogueFile));
  std::filesystem::remove(Path(kRuleFile));
  run = Run("",
            "1"
            "264"
            "12{Enter}"
            "11{Enter}5Kept{Enter}x");
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  EXPECT_LT(run.secondsTaken, 1.0);  // a key ends the pause
  EXPECT_EQ(run.keysLeft, 0u);
}

TEST_F(BuilderAsMet, TitleFieldClearsTheRestOfItsRow) {
  const BuilderRun run = Run("",
                             "1"
                             "264"
                             "12{Enter}"
                             "11{Enter}5ABCDEF{Enter}",
                             true);
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  const std::string entry = ScreenShowing(run, "Enter New Title for System", 2);  // "A" typed
  EXPECT_EQ(RowOf(entry, 25), "A" + std::string(79, ' '));
  EXPECT_EQ(CheckBuilderGolden(entry, "save_title_typed"), "");
}

TEST_F(BuilderAsMet, ScreenTitleStaysAfterHelpOnTheRuleModificationScreen) {
  WriteFiles({MakeSystem("System A", 1, 0)}, {MakeStoredRule("A buy 1")});
  const BuilderRun run = Run("M", "{Enter}{F1}x{Esc}{Esc}", true);
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  ASSERT_GE(run.screens.size(), 4u);
  const std::string after = run.screens[3];  // the rule-modification screen after the notice
  EXPECT_NE(RowOf(after, 1).find(" MODIFYING SYSTEM "), std::string::npos) << after;
  EXPECT_EQ(CheckBuilderGolden(after, "rule_modification_after_help"), "");
}

TEST_F(BuilderAsMet, RecordTextsAreDrawnAsTheirGlyphs) {
  TradingSystem system = MakeSystem("Two\nlines\r\x01", 1, 0);
  WriteFiles({system}, {MakeStoredRule("BUY\r\nwhen\x1b[2J\x07")});
  const BuilderRun run = Run("M", "{F7}x{Enter}{Esc}{Esc}", true);
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  const std::string catalogue = run.screens[0];
  EXPECT_EQ(RowOf(catalogue, 8).rfind(std::string(10, ' ') + " 1) Two◙lines♪☺ ", 0), 0u)
      << RowOf(catalogue, 8);
  EXPECT_EQ(RowOf(catalogue, 9),
            std::string(10, ' ') + std::string(60, ' ') + std::string(10, ' '));
  const std::string review = ScreenShowing(run, "BUY RULES");
  EXPECT_EQ(RowOf(review, 5).rfind(" 1)  BUY♪◙when←[2J• ", 0), 0u) << RowOf(review, 5);
  EXPECT_EQ(RowOf(review, 6), std::string(80, ' '));
  EXPECT_EQ(CheckBuilderGolden(review, "review_with_control_bytes"), "");
}

// What a run in a folder its user may read but not write showed.
struct ReadOnlyRun {
  bool ok = false;
  std::string message;
  std::string screens;  // the text of every screen at a key wait
};

// Runs the builder in `dir` as a user who may read it but not write to it. Root may write
// anywhere, so as root the run is made in a child process that takes the identity of nobody;
// any other user runs it in a child too, with the folder and its files made read-only.
ReadOnlyRun RunReadOnly(const std::filesystem::path& dir, const std::string& argument,
                        const std::string& keys) {
  namespace fs = std::filesystem;
  const fs::path help = dir / "rulebild.hlp";
  fs::copy_file(VT_BUILDER_HELP_FILE, help, fs::copy_options::overwrite_existing);
  const fs::path screens =
      fs::temp_directory_path() / ("vt_readonly_screens_" + std::to_string(::getpid()));
  fs::remove_all(screens);
  fs::create_directories(screens);
  fs::permissions(screens, fs::perms::all);
  for (const auto& entry : fs::directory_iterator(dir)) {
    fs::permissions(entry.path(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(2);
    }
    HeadlessConsole console(keys);
    console.DumpScreensAtWaitKeyTo(screens.string());
    BuilderOptions options;
    options.argument = argument;
    options.directory = dir.string();
    options.helpFile = help.string();
    Status status = Status::Error("ended by a key");
    try {
      status = RunBuilder(console, options);
    } catch (const EndProgram&) {
    }
    const std::string report = (status.ok() ? "ok\n" : "failed\n") + status.message() + "\n";
    ssize_t written = ::write(out[1], report.data(), report.size());
    ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 3);
  }
  ::close(out[1]);
  std::string report;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) report.append(buffer, n);
  ::close(out[0]);
  int childStatus = 0;
  ::waitpid(child, &childStatus, 0);
  fs::permissions(dir, fs::perms::owner_all);
  for (const auto& entry : fs::directory_iterator(dir)) {
    fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write);
  }
  EXPECT_TRUE(WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0) << childStatus;
  ReadOnlyRun run;
  std::istringstream lines(report);
  std::string first;
  std::getline(lines, first);
  run.ok = first == "ok";
  std::getline(lines, run.message);
  for (const auto& entry : fs::directory_iterator(screens)) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    run.screens += text.str();
  }
  fs::remove_all(screens);
  return run;
}

TEST_F(BuilderAsMet, AFolderThatCannotBeWrittenIsBrowsedAndSaysWhatCannotBeSaved) {
  WriteFiles({MakeSystem("System A", 1, 0)}, {MakeStoredRule("A buy 1")});
  // Browsing and the review read the files only.
  ReadOnlyRun run = RunReadOnly(dir_, "M", "{F7}x{Esc}");
  EXPECT_TRUE(run.ok) << run.message;
  EXPECT_NE(run.screens.find("System A"), std::string::npos);
  EXPECT_NE(run.screens.find(" 1)  A buy 1"), std::string::npos);
  // A change says what cannot be written.
  run = RunReadOnly(dir_, "M", "{Enter}{F5}");
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.message, "cannot write sys2db.vtd: permission denied");
  // A system that cannot be saved is said on the screen and stays in memory, back in the
  // dialogue: here the user then leaves without it.
  run = RunReadOnly(dir_, "",
                    "1"
                    "264"
                    "12{Enter}"
                    "11{Enter}5Saved{Enter}"
                    "x{Esc}YN{Esc}");
  EXPECT_TRUE(run.ok) << run.message;
  EXPECT_NE(run.screens.find("The system could not be saved: cannot write sys2db.tmp: permission"),
            std::string::npos)
      << run.screens;
  EXPECT_NE(run.screens.find("Would you like to save this system? (Y)"), std::string::npos);
  EXPECT_EQ(Rules().size(), 1u);  // the files are as they were
  // Files that are missing and cannot be created are not damaged.
  std::filesystem::remove(Path(kCatalogueFile));
  std::filesystem::remove(Path(kRuleFile));
  run = RunReadOnly(dir_, "M", "");
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.message, "cannot create sys1db.vtd: permission denied");
}

TEST_F(BuilderAsMet, DamagedFilesAreStillCalledDamaged) {
  WriteFiles({MakeSystem("System A", 1, 0)}, {MakeStoredRule("A buy 1")});
  std::filesystem::resize_file(Path(kRuleFile), 100);
  const BuilderRun run = Run("M", "");
  ASSERT_FALSE(run.status.ok());
  EXPECT_EQ(run.status.message().rfind("the system files are damaged: sys2db.vtd", 0), 0u)
      << run.status.message();
}

}  // namespace
}  // namespace vt
