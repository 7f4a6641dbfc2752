/*
 * Builds the result page of a sweep as one HTML string and writes it to a directory. SweepPageHtml
 * puts together the heading, the optional heatmap and the table of best tests, passing names and
 * texts through Escaped and numbers through FigureCell. The picture is embedded as Base64 text, so
 * the page does not need the separate heatmap.png. WriteSweepPage makes the directory, writes the
 * picture and then the page, and stops at the first failure.
 */
#include "sweeps/sweep_html.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/record_file.h"

namespace vt {

namespace {

// Goes through the source text once, so the ampersands it inserts are not escaped again.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Packs three bytes into a 24-bit number and writes it as four 6-bit digits. Bytes missing at the
// end count as 0 in the number, and '=' stands in for the digits that would hold none of the data:
// the single byte 0x4D gives digits 19 and 16, so "TQ==".
std::string Base64(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t n = static_cast<uint32_t>(bytes[i]) << 16 |
                       (i + 1 < bytes.size() ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kDigits[n >> 18 & 63];
    out += kDigits[n >> 12 & 63];
    out += i + 1 < bytes.size() ? kDigits[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

// A figure to two decimals; a whole number (a count) without them.
std::string FigureCell(const std::optional<double>& x) {
  if (!x) return "<td>-</td>";
  char text[64];
  // Below 1e15 a double still holds whole numbers exactly, so comparing with the rounded value is
  // reliable: 1250.0 is shown as 1250, 12.5 as 12.50.
  const bool whole = std::fabs(*x) < 1e15 && *x == std::round(*x);
  if (whole) {
    std::snprintf(text, sizeof text, "<td class=\"n\">%.0f</td>", *x);
  } else {
    std::snprintf(text, sizeof text, "<td class=\"n\">%.2f</td>", *x);
  }
  return text;
}

const char* kStyle =
    "body{font-family:sans-serif;margin:2em;color:#222}"
    "table{border-collapse:collapse}th,td{padding:.2em .6em;border-bottom:1px solid #ccc}"
    "th{text-align:left;background:#eee}td{white-space:nowrap}td.n{text-align:right;font-variant-"
    "numeric:tabular-nums}"
    "img{image-rendering:pixelated;border:1px solid #999}";

}  // namespace

std::string SweepPageHtml(const SweepPage& page, const std::vector<uint8_t>& heatmapPng) {
  // Dereferenced without a test, so page.best must be set; page.heatmap, in contrast, may be null.
  const TopTests& best = *page.best;
  const SweepRank& rank = best.Rank();
  std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Sweep " +
                     Escaped(page.sweepFile) + "</title><style>" + kStyle +
                     "</style></head><body>\n<h1>Sweep " + Escaped(page.sweepFile) + "</h1>\n";
  html += "<p>" + std::to_string(page.tests) + " tests, ranked by " + Escaped(rank.key) +
          (rank.largerIsBetter ? " (larger is better)" : " (smaller is better)") + ".</p>\n";
  // Needs both the grid, for the names in the heading, and the picture's bytes; if either is
  // missing the section is left out.
  if (page.heatmap != nullptr && !heatmapPng.empty()) {
    html += "<h2>" + Escaped(rank.key) + " over " + Escaped(page.heatmap->across) + " and " +
            Escaped(page.heatmap->down) +
            "</h2>\n<img id=\"heatmap\" alt=\"heatmap\" src=\"data:image/png;base64," +
            Base64(heatmapPng) + "\">\n";
  }
  html += "<h2>The best " + std::to_string(best.Best().size()) +
          " tests</h2>\n<table id=\"best\"><tr>"
          "<th>#</th><th>run</th><th>system</th><th>variant</th><th>universe</th><th>timeframe</th>"
          "<th>" +
          Escaped(rank.key) + "</th>";
  // The figures beside the rank figure, each once.
  for (const char* key : kBestTestFigures) {
    // The comparison is by text, because rank.key is a std::string. The row loop below skips the
    // same key, which keeps headings and cells in line.
    if (key != rank.key) html += std::string("<th>") + key + "</th>";
  }
  html += "</tr>\n";
  int place = 0;
  for (const TopTests::Entry& e : best.Best()) {
    html += "<tr><td class=\"n\">" + std::to_string(++place) + "</td><td class=\"n\">" +
            std::to_string(e.ranked.run) + "</td><td class=\"n\">" + Escaped(e.system) +
            "</td><td>" + Escaped(e.variant) + "</td><td>" + Escaped(e.universe) + "</td><td>" +
            Escaped(e.timeframe) + "</td>" + FigureCell(e.ranked.value);
    // TopTests::Add stores one figure for each key of kBestTestFigures, in that order, so index i
    // names the same figure in both.
    for (std::size_t i = 0; i < e.figures.size(); ++i) {
      if (kBestTestFigures[i] != rank.key) html += FigureCell(e.figures[i]);
    }
    html += "</tr>\n";
  }
  return html + "</table>\n</body></html>\n";
}

Status WriteSweepPage(const std::string& directory, const SweepPage& page,
                      const std::vector<uint8_t>& heatmapPng) {
  // An existing directory is reused. mkdir makes just the last part of the path, so the parent
  // must already exist.
  if (::mkdir(directory.c_str(), 0755) != 0 && errno != EEXIST) {
    return Status::Error(directory + ": cannot be made: " + std::strerror(errno));
  }
  if (page.heatmap != nullptr) {
    const std::string path = JoinPath(directory, "heatmap.png");
    // Stricter than SweepPageHtml: a grid without picture bytes is an error here, and the function
    // returns before index.html is written.
    if (heatmapPng.empty()) return Status::Error(path + ": no picture to write");
    Status s = WriteFileAtomically(path, heatmapPng, Durability::kRenameOnly);
    if (!s) return s;
  }
  const std::string html = SweepPageHtml(page, heatmapPng);
  return WriteFileAtomically(JoinPath(directory, "index.html"),
                             std::vector<uint8_t>(html.begin(), html.end()),
                             Durability::kRenameOnly);
}

}  // namespace vt
