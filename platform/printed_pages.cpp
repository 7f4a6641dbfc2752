/*
 * Gathers printer output into pages and writes them as an A4 PDF with cairo. AddText collects
 * bytes in line_, EndLine moves a finished line to the page that OpenPage supplies, and AddPicture
 * gives each picture a page of its own. pageOpen_ tells whether the last page may still take
 * lines. Pages returns a copy of the result, which WritePdf draws page by page.
 */
#include "platform/printed_pages.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/framebuffer.h"
#include "text/cp437.h"

namespace vt {

namespace {

constexpr double kPageWidth = 595.28, kPageHeight = 841.89;  // A4 in points
constexpr double kMargin = 36;
constexpr double kFontSize = 9.5, kLineHeight = 11.75;

void DrawText(cairo_t* cr, const PrintedPage& page) {
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kFontSize);
  cairo_set_source_rgb(cr, 0, 0, 0);
  double y = kMargin + kFontSize;
  for (const std::string& line : page.lines) {
    // Blank lines draw nothing but still move y down.
    if (line.find_first_not_of(' ') != std::string::npos) {
      cairo_move_to(cr, kMargin, y);
      cairo_show_text(cr, Cp437ToUtf8(line).c_str());
    }
    y += kLineHeight;
  }
}

void DrawPicture(cairo_t* cr, const PrintedPage& page) {
  const int w = page.pictureWidth, h = page.pictureHeight;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  // Cairo wants a flush before its pixels are touched directly and mark_dirty afterwards, or it
  // may work with stale data.
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  const auto& palette = VgaPalette();
  for (int y = 0; y < h; ++y) {
    // Rows are found by the stride, which cairo chooses and which may exceed 4 * w bytes.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const Rgb c = palette[page.picture[static_cast<std::size_t>(y) * w + x] & 15];
      row[x] = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
  }
  cairo_surface_mark_dirty(image);
  // As wide as the page allows, the screen's 4:3 kept whatever the mode's pixel count.
  const double width = kPageWidth - 2 * kMargin;
  // The two axes scale separately: 320 × 200 pixels fill 523.28 × 392.46 points, about 1.64 across
  // and 1.96 down.
  const double height = width * 3 / 4;
  cairo_save(cr);
  // Moved before scaling, so that the margin is measured in points and not in picture pixels.
  cairo_translate(cr, kMargin, kMargin);
  cairo_scale(cr, width / w, height / h);
  cairo_set_source_surface(cr, image, 0, 0);
  // The filter belongs to the current source, so it is set after the source; nearest keeps the
  // pixels sharp-edged.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

}  // namespace

PrintedPage& PrintedPages::OpenPage() {
  // pageOpen_ is tested first because pages_ may be empty while it is false. A full page is
  // followed by a new one only when another line arrives, so text that just fills a page leaves no
  // blank one behind.
  if (!pageOpen_ || pages_.back().pictureWidth > 0 ||
      static_cast<int>(pages_.back().lines.size()) >= kLinesPerPage) {
    pages_.emplace_back();
    pageOpen_ = true;
  }
  return pages_.back();
}

void PrintedPages::EndLine() {
  OpenPage().lines.push_back(line_);
  line_.clear();
}

void PrintedPages::AddText(std::string_view bytes) {
  for (char c : bytes) {
    if (c == '\n') {
      EndLine();
    } else if (c == '\r') {
      // A carriage return alone starts the line again; CR LF is an ordinary line end.
    } else if (c == '\f') {
      // An unfinished line still belongs to the page being ended. With no page open, a blank one
      // is added, so two form feeds in a row give an empty page; EndPage adds none.
      if (!line_.empty()) EndLine();
      if (!pageOpen_) OpenPage();
      pageOpen_ = false;
    } else {
      line_ += c;
    }
  }
}

void PrintedPages::EndPage() {
  if (!line_.empty()) EndLine();
  pageOpen_ = false;
}

void PrintedPages::AddPicture(const Framebuffer& picture) {
  // Text waiting in line_ was printed before the picture and must come before it in the pages.
  if (!line_.empty()) EndLine();
  PrintedPage page;
  page.pictureWidth = picture.Width();
  page.pictureHeight = picture.Height();
  page.picture = picture.Pixels();
  pages_.push_back(std::move(page));
  pageOpen_ = false;
}

std::vector<PrintedPage> PrintedPages::Pages() const {
  // Working on a copy lets an unfinished line show in the result while line_ goes on collecting.
  std::vector<PrintedPage> pages = pages_;
  if (!line_.empty()) {
    if (!pageOpen_ || pages.back().pictureWidth > 0) pages.emplace_back();
    pages.back().lines.push_back(line_);
  }
  return pages;
}

namespace {

// The font caches of cairo and fontconfig are given back when the program ends, so that a
// leak check sees none of them.
void FreeFontCachesAtExit() {
  // The static's initializer runs once, so repeated calls register a single handler. Cairo lets go
  // of its fontconfig objects before FcFini shuts the library down.
  static const bool registered = [] {
    std::atexit([] {
      cairo_debug_reset_static_data();
      FcFini();
    });
    return true;
  }();
  (void)registered;
}

}  // namespace

// Returns an empty string on success, otherwise a message with the file name without its
// directory.
std::string WritePdf(const std::string& path, const std::vector<PrintedPage>& pages) {
  FreeFontCachesAtExit();
  const std::string temporary = path + ".part";
  cairo_surface_t* surface = cairo_pdf_surface_create(temporary.c_str(), kPageWidth, kPageHeight);
  cairo_t* cr = cairo_create(surface);
  for (const PrintedPage& page : pages) {
    // DrawPicture divides by the size and indexes every pixel, so a page whose size and pixel
    // count disagree is drawn as text instead.
    if (page.pictureWidth > 0 && page.pictureHeight > 0 &&
        page.picture.size() == static_cast<std::size_t>(page.pictureWidth) *
                                   static_cast<std::size_t>(page.pictureHeight)) {
      DrawPicture(cr, page);
    } else {
      DrawText(cr, page);
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing writes the rest of the PDF, so the status is read after it, and before the surface
  // is destroyed. Surface errors stay set, so this one check also covers failed writes from
  // earlier pages.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  std::error_code ec;
  if (status != CAIRO_STATUS_SUCCESS) {
    std::filesystem::remove(temporary, ec);
    return std::filesystem::path(path).filename().string() + ": cannot be written (" +
           cairo_status_to_string(status) + ")";
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::filesystem::remove(temporary, ec);
    return std::filesystem::path(path).filename().string() + ": cannot be written";
  }
  return "";
}

}  // namespace vt
