// A print job laid out as pages, and written as a PDF file (drawn with cairo): the text the
// programs send the printer (code page 437 lines ended by CR LF, a form feed between pages)
// and pictures of the graphics screen (charts), each picture a page of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class Framebuffer;

struct PrintedPage {
  std::vector<std::string> lines;  // code page 437, without line ends
  // A picture page: its size and its pixels as VGA colour numbers, row by row.
  int pictureWidth = 0, pictureHeight = 0;
  std::vector<uint8_t> picture;
};

class PrintedPages {
 public:
  // Lines per page of text that comes without form feeds (every page of a report at once).
  static constexpr int kLinesPerPage = 64;

  // Printer bytes: LF ends a line, FF ends the page; a CR is passed over (the programs send it
  // before each LF, and alone at the start of a job).
  void AddText(std::string_view bytes);
  // Ends the page being written, if any (the next job starts on a fresh page).
  void EndPage();
  // The picture on a page of its own.
  void AddPicture(const Framebuffer& picture);
  bool Empty() const { return pages_.empty() && line_.empty(); }
  // The pages, the line being written included.
  std::vector<PrintedPage> Pages() const;

 private:
  PrintedPage& OpenPage();
  void EndLine();

  std::vector<PrintedPage> pages_;
  bool pageOpen_ = false;
  std::string line_;
};

// Writes the pages as an A4 PDF file (a temporary file renamed over the old one). "" when
// written, else what went wrong.
std::string WritePdf(const std::string& path, const std::vector<PrintedPage>& pages);

}  // namespace vt
