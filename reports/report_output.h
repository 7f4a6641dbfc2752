// The page machinery of the report program: the report frame, title and footer lines, paging
// with PgUp and PgDn (wrapping at both ends), F4 to print the page shown and F5 to print every
// page, Esc during F5 to stop after the page being printed, and the retry prompt when the
// printer cannot be written. A page is drawn on the screen or sent to the printer from the same
// ReportPage; while printing, the screen keeps the page it showed.
#pragma once

#include <string>
#include <string_view>

#include "reports/paged_report.h"
#include "reports/report_page.h"
#include "screen/screen_context.h"

namespace vt {

// Where report output goes: the screen, the page shown (F4), or every page (F5).
enum class PrintMode { kOff, kPage, kAll };

// The line end of every line sent to the printer.
inline constexpr const char* kPaperLineEnd = "\r\n";

class ReportOutput {
 public:
  explicit ReportOutput(ScreenContext& ctx) : ctx_(ctx) {}

  // Shows a report from its opening page until the user leaves it with Esc (in the quick tour:
  // after its last page), printing on F4 and F5. Output is back on the screen afterwards.
  void Show(const PagedReport& report);

  // The steps Show is made of, for reports with a loop of their own (the group summary).
  void BeginReportPage(const PagedReport& report);
  // The page shown now, built for where it goes: on the screen a figure too wide for its
  // picture takes a compact form that keeps the columns; on paper it is written in full.
  ReportPage CurrentPage(const PagedReport& report) const;
  void WritePage(const ReportPage& page);
  void EndReportPage(const PagedReport& report);
  void ReadPageKey();

  // Paints rows of the report frame (on the screen only; nothing while printing).
  void PaintRows(int first, int last);
  // One full-width line of the frame: the title (row 1), subtitle (2), footer (23), key bar (25).
  void PutReportLine(std::string_view text, int row, bool centred);
  // Output back on the screen.
  void BackToScreen() { mode_ = PrintMode::kOff; }

  // The page number is shared by every report of a run.
  int PageNumber() const { return pageNumber_; }
  void SetPageNumber(int page) { pageNumber_ = page; }
  PrintMode Mode() const { return mode_; }
  // The key read for the page ("" after a cancelled printer prompt).
  const std::string& LastKey() const { return lastKey_; }

 private:
  bool Printing() const { return mode_ != PrintMode::kOff; }
  // Sends bytes to the printer; when it cannot be written, asks to retry. Returns false when
  // the user gave up (output is then on the screen).
  bool SendToPrinter(std::string_view bytes);
  // Ends the print job, if one is open; says so when its pages could not be delivered (a PDF
  // file that cannot be written, a job that lp refused).
  void EndPrintJob();
  void DrawLine(const ReportLine& line);
  void PrintLine(const ReportLine& line);
  void SetColours(ReportColour colour);
  void TourPause();

  ScreenContext& ctx_;
  PrintMode mode_ = PrintMode::kOff;
  int pageNumber_ = 1;
  int pageCount_ = 1;
  std::string lastKey_;
  int paperRow_ = 2;  // row of the last line sent to paper on this page
};

}  // namespace vt
