// Paging and printing: PgUp and PgDn wrap at both ends, F4 prints the page shown and F5 every
// page, byte for byte; Esc stops F5 after the page being printed; a printer that cannot be
// written asks to retry (Enter) or to give up (Esc: the rest of the page goes to the screen).
#include <filesystem>
#include <fstream>
#include <sstream>

#include "reports/tests/report_test_support.h"

namespace vt {
namespace {

// A report of n pages: on page p "Line A <p>" at row 3, column 2, and "x" at row 5, column 10.
PagedReport SmallReport(int pages) {
  PagedReport r;
  r.title = "TEST REPORT";
  r.keyBar = kPagedReportKeyBar;
  r.pageCount = pages;
  r.subtitle = [](int) { return std::string("Sub"); };
  r.page = [](int p) {
    PageWriter w;
    w.Line().At(2, "Line A " + std::to_string(p));
    w.Skip().Line().At(10, "x");
    return w.Take();
  };
  return r;
}

// The bytes on paper.
const std::string kEnd = "\r\n";
std::string Underscored(const std::string& title) {
  const int lead = 40 - static_cast<int>(title.size() + 1) / 2;
  return std::string(lead, '_') + title + std::string(80 - lead - title.size(), '_') + kEnd;
}
const std::string kTitle = Underscored("TEST REPORT");
// " Sub" centred in 80 columns: 38 blanks, the text, 38 blanks.
const std::string kSubtitle = std::string(38, ' ') + " Sub" + std::string(38, ' ') + kEnd;
std::string PageLines(int p) {
  return " Line A " + std::to_string(p) + kEnd + kEnd + std::string(9, ' ') + "x" + kEnd;
}
std::string Footer(int p, int n) {
  const std::string text = "Page  " + std::to_string(p) + " of " + std::to_string(n);
  return std::string(34, ' ') + text + std::string(34, ' ') + kEnd;
}

class ReportOutputTest : public ReportTest {
 protected:
  void ShowWith(const std::string& keys, const PagedReport& report) {
    UseKeys(keys);
    output_->Show(report);
  }
  std::string FooterAtKey(std::size_t n) { return console_->RowAtKey(n, 23); }
};

TEST_F(ReportOutputTest, PagingWrapsAtBothEnds) {
  ShowWith("{PgDn}{PgDn}{PgUp}{PgUp}{Esc}", OverallSummaryReport(*data_, OverallSummary::kAll));
  ASSERT_EQ(console_->ScreensAtKeys().size(), 5u);
  const int expected[] = {1, 2, 1, 2, 1};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NE(FooterAtKey(i).find("Page  " + std::to_string(expected[i]) + " of 2"),
              std::string::npos)
        << i;
  }
  EXPECT_EQ(output_->Mode(), PrintMode::kOff);
  // A report of one page shows the same page again.
  ShowWith("{PgDn}{PgUp}{Esc}", OverallSummaryReport(*data_, OverallSummary::kClosed));
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_NE(FooterAtKey(i).find("Page  1 of 1"), std::string::npos);
  EXPECT_EQ(Printed(), "");
}

TEST_F(ReportOutputTest, F4PrintsThePageShown) {
  ShowWith("{PgDn}{F4}{Esc}{Esc}", SmallReport(2));
  EXPECT_EQ(Printed(), "\r" + kTitle + kSubtitle + PageLines(2) + " " + kEnd + " " + kEnd +
                           Footer(2, 2) + "\f");
  // The screen kept page 2 while it printed.
  EXPECT_NE(FooterAtKey(2).find("Page  2 of 2"), std::string::npos);
  EXPECT_EQ(console_->RowAtKey(2, 3), " Line A 2" + std::string(71, ' '));
}

TEST_F(ReportOutputTest, F5PrintsEveryPageFromTheFirst) {
  ShowWith("{PgDn}{PgDn}{F5}{Idle}{Esc}", SmallReport(5));
  std::string expected = "\r" + kTitle + kSubtitle;
  for (int p = 1; p <= 5; ++p) expected += PageLines(p);
  EXPECT_EQ(Printed(), expected);
  EXPECT_EQ(output_->Mode(), PrintMode::kOff);
  // Printing ended on page 5, and the message asked for Esc while it ran.
  EXPECT_EQ(output_->PageNumber(), 5);
  EXPECT_NE(console_->RowAtKey(3, 18).find("Hit Esc to stop printing after current page."),
            std::string::npos);
}

TEST_F(ReportOutputTest, EscDuringF5StopsAfterTheCurrentPage) {
  // The keyboard is polled after each printed page: nothing after page 1, Esc after page 2.
  ShowWith("{F5}{Wait}{Esc}{Esc}", SmallReport(5));
  EXPECT_EQ(Printed(), "\r" + kTitle + kSubtitle + PageLines(1) + PageLines(2));
  ASSERT_EQ(console_->ScreensAtKeys().size(), 2u);
  EXPECT_NE(console_->RowAtKey(1, 18).find("Printing cancelled - Last page printed will be pg. 2"),
            std::string::npos);
  EXPECT_NE(console_->RowAtKey(1, 22).find("Hit any key to continue"), std::string::npos);
  EXPECT_NE(console_->RowAtKey(1, 25).find("F5=Print All Pages"), std::string::npos);
}

TEST_F(ReportOutputTest, YearPagesPrintedWholeCarryTheirYears) {
  ShowWith("{F5}{Idle}{Esc}", YearByYearSummary(*data_));
  const std::string path = GoldenPath("years_printed.prn");
  if (std::getenv("VANTREL_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << Printed();
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(Printed(), expected.str());
  // Each year after the first: a blank line and its subtitle as a title line.
  EXPECT_NE(Printed().find(kEnd + kEnd + Underscored("Trades Closed in 1999")), std::string::npos);
  EXPECT_NE(Printed().find(Underscored("Trades Closed in 2000")), std::string::npos);
}

// Printing to PDF (vtprint.ini): each job becomes pages of lpt1.pdf when the report goes back to
// its keys; a PDF that cannot be written is said, not passed over.
TEST_F(ReportOutputTest, PrintJobsBecomePdfPagesOrSayWhyNot) {
  const std::filesystem::path dir = dir_.Path();
  std::ofstream(dir / "vtprint.ini") << "output = pdf\n";
  UseKeys("{PgDn}{F4}{F5}{Idle}{Esc}");
  console_->Inner().AlsoPrintToFile((dir / "lpt1.prn").string());
  output_->Show(SmallReport(5));
  std::ifstream in(dir / "lpt1.pdf", std::ios::binary);
  std::stringstream pdf;
  pdf << in.rdbuf();
  EXPECT_EQ(pdf.str().substr(0, 5), "%PDF-");
  EXPECT_FALSE(std::filesystem::exists(dir / "lpt1.prn"));
  // The F4 page was written by the key after it, before F5 printed.
  EXPECT_GE(console_->Inner().PrintJobsEnded(), 2);

  std::filesystem::remove(dir / "lpt1.pdf");
  std::filesystem::create_directory(dir / "lpt1.pdf");  // in the way: cannot be written
  UseKeys("{F4}{Esc}");
  console_->Inner().AlsoPrintToFile((dir / "lpt1.prn").string());
  output_->Show(SmallReport(1));
  EXPECT_NE(console_->RowAtKey(1, 18).find("The pages printed could not be delivered to " +
                                           (dir / "lpt1.pdf").string()),
            std::string::npos)
      << console_->ScreensAtKeys().at(1);
  EXPECT_EQ(console_->Inner().Beeps(), 1);
}

TEST_F(ReportOutputTest, PrinterNotReadyEnterRetries) {
  UseKeys("{F4}{Enter}{Esc}");
  console_->FailPrinterWrites([](int n) { return n == 1; });
  output_->Show(SmallReport(1));
  EXPECT_EQ(console_->Inner().Beeps(), 1);
  EXPECT_NE(console_->RowAtKey(1, 18).find("Printer not ready - Esc to cancel or Enter to retry"),
            std::string::npos);
  EXPECT_EQ(Printed(), "\r" + kTitle + kSubtitle + PageLines(1) + " " + kEnd + " " + kEnd +
                           Footer(1, 1) + "\f");
}

TEST_F(ReportOutputTest, PrinterNotReadyEscSendsTheRestToTheScreen) {
  // The carriage return and the title reach the printer; the subtitle does not.
  UseKeys("{PgDn}{F4}{Esc}{Esc}");
  console_->FailPrinterWrites([](int n) { return n >= 3; });
  output_->Show(SmallReport(2));
  EXPECT_EQ(Printed(), "\r" + kTitle);
  // At the key after the prompt: the subtitle and the page's lines on the screen, the footer
  // and the key bar again.
  ASSERT_EQ(console_->ScreensAtKeys().size(), 4u);
  EXPECT_EQ(console_->RowAtKey(3, 2), std::string(38, ' ') + "Sub" + std::string(39, ' '));
  EXPECT_NE(console_->RowAtKey(3, 3).find("Line A 2"), std::string::npos);
  EXPECT_NE(console_->RowAtKey(3, 23).find("Page  2 of 2"), std::string::npos);
  EXPECT_NE(console_->RowAtKey(3, 25).find("PgUp, PgDn to Scroll"), std::string::npos);
  EXPECT_EQ(output_->Mode(), PrintMode::kOff);
}

}  // namespace
}  // namespace vt
