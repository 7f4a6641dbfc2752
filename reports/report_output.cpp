/*
 * Runs a report page by page, each page going through BeginReportPage, CurrentPage, WritePage and
 * EndReportPage in that order before ReadPageKey picks the next one. mode_ decides where the
 * output goes: the page key turns printing on, while the last page, a cancelled printout or the
 * next key turns it off. A failed write can therefore switch the output to the screen in the
 * middle of a page, so the mode is tested again at each step. pageNumber_ survives from one report
 * to the next.
 */
#include "reports/report_output.h"

#include <algorithm>
#include <cmath>

#include "screen/prompts.h"
#include "screen/zones.h"
#include "text/number_text.h"

namespace vt {

namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A line of the frame: the text left-aligned or centred in a field of fill characters.
std::string FrameField(std::string_view text, int width, char fill, bool centred) {
  std::string out;
  if (centred) {
    // In 80 columns a 22-character title gets floor(40 - 11) = 29 fill characters on each side; a
    // 5-character one gets 37 before and 38 after. Text wider than the field gets no lead and is
    // not cut here.
    const int lead = static_cast<int>(std::floor(width / 2.0 - text.size() / 2.0));
    out.assign(std::max(0, lead), fill);
  }
  out += text;
  if (static_cast<int>(out.size()) < width) out.append(width - out.size(), fill);
  return out;
}

constexpr const char* kPrinterNotReady = "Printer not ready - Esc to cancel or Enter to retry";

}  // namespace

void ReportOutput::Show(const PagedReport& report) {
  // Other reports keep the number left by the previous one, which BeginReportPage brings into
  // range.
  if (report.startsAtPageOne) pageNumber_ = 1;
  while (true) {
    BeginReportPage(report);
    WritePage(CurrentPage(report));
    EndReportPage(report);
    // While every page is printed no key is waited for; EndReportPage has already moved on to the
    // next page.
    if (mode_ == PrintMode::kAll) continue;
    ReadPageKey();
    if (KeyCode(lastKey_) == key::kEsc) break;
  }
  EndPrintJob();
  BackToScreen();
}

ReportPage ReportOutput::CurrentPage(const PagedReport& report) const {
  if (Printing()) return report.page(pageNumber_);
  // Needed only for its lifetime: it must exist while report.page formats the figures, and it ends
  // with this call so that printed pages keep their full figures.
  const ScreenFigures onScreen;
  return report.page(pageNumber_);
}

void ReportOutput::SetColours(ReportColour colour) {
  const ScreenConfig& c = ctx_.config;
  TextScreen& s = ctx_.Screen();
  switch (colour) {
    case ReportColour::kText:
      s.SetColour(c.bannerFg, c.bannerBg);
      break;
    case ReportColour::kColumnHeader:
      s.SetColour(c.textFg, c.textBg);
      break;
    case ReportColour::kYearBand:
      s.SetColour(c.statusFg, c.highlightBg);
      break;
    case ReportColour::kStockListHeader:
      s.SetColour(c.bannerBg, c.highlightBg);
      break;
  }
}

void ReportOutput::PaintRows(int first, int last) {
  if (Printing()) return;
  const ScreenConfig& c = ctx_.config;
  TextScreen& s = ctx_.Screen();
  s.ResetPrintArea();
  auto paint = [&](int row, int column, int width, int fg, int bg, char fill) {
    s.Locate(row, column);
    s.SetColour(fg, bg);
    s.Print(std::string(width, fill));
  };
  for (int row = std::max(1, first); row <= std::min(25, last); ++row) {
    if (row == 1) {
      paint(row, 1, 80, c.titleFg, c.titleBg, '\xC4');
    } else if (row <= 22) {
      paint(row, 1, 1, c.titleFg, c.titleBg, ' ');
      if (row == 2) {
        paint(row, 2, 78, c.statusFg, c.statusBg, ' ');
      } else {
        paint(row, 2, 78, c.bannerFg, c.bannerBg, ' ');
      }
      paint(row, 80, 1, c.titleFg, c.titleBg, ' ');
    } else if (row == 23) {
      paint(row, 1, 80, c.titleFg, c.titleBg, ' ');
    } else if (row == 24) {
      paint(row, 1, 80, c.textFg, c.textBg, ' ');
    } else {
      paint(row, 1, 80, c.statusFg, c.statusBg, ' ');
    }
  }
  // Leaves the cursor below the painted rows: after PaintRows(3, 22) it stands on row 23.
  s.Locate(std::min(25, last + 1), 1);
}

void ReportOutput::PutReportLine(std::string_view text, int row, bool centred) {
  // Padding at the end of a fixed-width name would otherwise count in the centring and push the
  // text to the left.
  text = WithoutTrailingBlanks(text);
  const bool inFrame = row >= 2 && row <= 22;
  if (Printing()) {
    // The blank takes the place of the frame column. A centred 4-character subtitle starts in
    // column 39 both on paper and on the screen.
    std::string t = inFrame ? " " + std::string(text) : std::string(text);
    SendToPrinter(FrameField(t, 80, row == 1 ? '_' : ' ', centred) + kPaperLineEnd);
    return;
  }
  const ScreenConfig& c = ctx_.config;
  TextScreen& s = ctx_.Screen();
  s.ResetPrintArea();
  if (row == 1 || row == 23) {
    s.SetColour(c.titleFg, c.titleBg);
  } else if (row == 2 || row == 25) {
    s.SetColour(c.statusFg, c.statusBg);
  } else if (row == 24) {
    s.SetColour(c.textFg, c.textBg);
  } else {
    s.SetColour(c.bannerFg, c.bannerBg);
  }
  const int width = inFrame ? 78 : 80;
  s.Locate(row, inFrame ? 2 : 1);
  s.Print(FrameField(text.substr(0, width), width, row == 1 ? '\xC4' : ' ', centred));
}

void ReportOutput::BeginReportPage(const PagedReport& report) {
  // PgUp on page 1 of 3 gives 0, which becomes 3; PgDn on page 3 gives 4, which becomes 1. A
  // number left by a longer report also goes to 1.
  pageCount_ = report.pageCount;
  // The page wraps before its subtitle is taken, so that a report whose subtitle depends on the
  // page (the year pages) never shows the subtitle of a page it does not have.
  if (pageNumber_ < 1) pageNumber_ = pageCount_;
  if (pageNumber_ > pageCount_) pageNumber_ = 1;
  const std::string subtitle = report.subtitle ? report.subtitle(pageNumber_) : std::string();
  // In a printout of all pages the title appears once, on page 1; the pages after it run on
  // without a heading unless the report asks for its subtitle.
  if (mode_ != PrintMode::kAll || pageNumber_ == 1) {
    PutReportLine(report.title, 1, true);
    PutReportLine(subtitle, 2, true);
  } else if (report.subtitleOnEveryPrintedPage) {
    // If the user gives up at the blank line, the output is back on the screen, and the subtitle
    // must not overwrite the title in row 1.
    if (SendToPrinter(kPaperLineEnd)) PutReportLine(subtitle, 1, true);
  }
  if (!Printing()) {
    PaintRows(3, 22);
    SetColours(ReportColour::kText);
  }
  // The title and subtitle count as rows 1 and 2, so a first line on row 5 is preceded by two
  // blank lines on paper.
  paperRow_ = 2;
}

void ReportOutput::DrawLine(const ReportLine& line) {
  TextScreen& s = ctx_.Screen();
  SetColours(line.colour);
  for (const ReportPiece& piece : line.pieces) {
    // Also protects the length below, since 81 - column would be negative past column 81. A piece
    // at column 75 keeps at most 6 characters.
    if (piece.column < 1 || piece.column > 80) continue;
    s.Locate(line.row, piece.column);
    s.Print(std::string_view(piece.text).substr(0, 81 - piece.column));
  }
  SetColours(ReportColour::kText);
}

void ReportOutput::PrintLine(const ReportLine& line) {
  std::string bytes;
  // Rows the screen leaves empty are blank lines on paper.
  for (int row = paperRow_ + 1; row < line.row; ++row) bytes += kPaperLineEnd;
  bytes += PaperLine(line);
  bytes += kPaperLineEnd;
  if (SendToPrinter(bytes)) paperRow_ = line.row;
}

void ReportOutput::WritePage(const ReportPage& page) {
  for (const ReportLine& line : page.lines) {
    // Tested for each line because a cancelled printer prompt ends printing partway; the remaining
    // lines are then drawn on the screen.
    if (Printing()) {
      PrintLine(line);
    } else {
      DrawLine(line);
    }
  }
}

void ReportOutput::EndReportPage(const PagedReport& report) {
  if (mode_ != PrintMode::kAll) {
    if (mode_ == PrintMode::kPage)
      SendToPrinter(std::string(" ") + kPaperLineEnd + " " + kPaperLineEnd);
    PutReportLine("Page " + NumberText(pageNumber_) + " of" + NumberText(pageCount_), 23, true);
    // The mode is tested again, as the footer may have met a printer the user gave up on; the form
    // feed follows only a page still being printed.
    if (mode_ == PrintMode::kPage) SendToPrinter("\f");
  } else {
    const std::string waiting = ctx_.console.Keys().PollKey();
    if (KeyCode(waiting) == key::kEsc) {
      // The new box covers the one that asked for Esc.
      ShowNotice(ctx_,
                 "Printing cancelled - Last page printed will be pg." + NumberText(pageNumber_));
      ctx_.Screen().Locate(22, 1);
      PrintCentred(ctx_, "Hit any key to continue");
      mode_ = PrintMode::kOff;
    }
  }
  if (!Printing()) PutReportLine(report.keyBar, 25, false);
  // Ends the printout before the number is raised, so the report stays on its last page and does
  // not wrap to page 1 and print again.
  if (pageNumber_ == pageCount_) mode_ = PrintMode::kOff;
  if (mode_ == PrintMode::kAll) ++pageNumber_;
  if (ctx_.QuickTour()) TourPause();
}

void ReportOutput::TourPause() {
  // The tour has no real page key: Esc is put in on the last page to end the loop in Show, and an
  // empty key keeps it going before that.
  lastKey_ = pageNumber_ == pageCount_ ? std::string(1, '\x1B') : std::string();
  const ScreenConfig& c = ctx_.config;
  TextScreen& s = ctx_.Screen();
  s.Locate(24, 5);
  s.SetColour(c.bannerFg + 16, c.bannerBg);
  s.Print("QUICK TOUR");
  s.SetColour(c.bannerFg, c.bannerBg);
  s.Print(" - PRESS ANY KEY TO MOVE TO NEXT SELECTION OR F10 TO JUMP AHEAD");
  TourWaitKey(ctx_);
}

void ReportOutput::ReadPageKey() {
  // What was printed before this key is a whole job (a PDF file or a system printer gets it).
  EndPrintJob();
  // In the tour this stands for the key and turns the page; lastKey_ stays as TourPause set it.
  std::string key = ExtendedKey(key::kPgDn);
  if (!ctx_.QuickTour()) {
    key = WaitKey(ctx_);
    lastKey_ = key;
  }
  // Printing lasts for one request: after an F4 page the next key starts from the screen again,
  // and only F4 or F5 turns it back on.
  mode_ = PrintMode::kOff;
  switch (KeyCode(key)) {
    case key::kPgDn:
      ++pageNumber_;
      break;
    case key::kPgUp:
      --pageNumber_;
      break;
    case key::kF4:
      mode_ = PrintMode::kPage;
      break;
    case key::kF5:
      ShowNotice(ctx_, "Hit Esc to stop printing after current page.");
      pageNumber_ = 1;
      mode_ = PrintMode::kAll;
      break;
    default:
      break;
  }
  // Tries the printer before any page is built; if the user gives up here, the next round simply
  // draws the page on the screen.
  if (Printing()) SendToPrinter("\r");
}

void ReportOutput::EndPrintJob() {
  Printer& printer = ctx_.console.Lpt1();
  if (printer.EndJob()) return;
  ctx_.console.Audio().Beep();
  ShowNotice(ctx_, "The pages printed could not be delivered to " + printer.Where());
}

bool ReportOutput::SendToPrinter(std::string_view bytes) {
  // Enter tries the same bytes again, so nothing is skipped after a retry; only Esc gives up.
  while (!ctx_.console.Lpt1().Write(bytes)) {
    ctx_.console.Audio().Beep();
    ShowNotice(ctx_, kPrinterNotReady);
    int code = 0;
    while (code != key::kEsc && code != key::kEnter) code = KeyCode(WaitKey(ctx_));
    if (code == key::kEsc) {
      mode_ = PrintMode::kOff;
      // Drops the F4 or F5 that started the printing, so LastKey no longer reports it.
      lastKey_.clear();
      return false;
    }
  }
  return true;
}

}  // namespace vt
