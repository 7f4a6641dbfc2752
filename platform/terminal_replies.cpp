/*
 * Sorts the bytes received from a terminal into answers and everything else. ParseTerminalReplies
 * scans once, matching string answers by their introducer and CSI answers by their final byte,
 * with Numbers splitting the parameters. A string without its end stops the scan, and its bytes
 * reach neither the result nor `other`.
 */
#include "platform/terminal_replies.h"

#include <sstream>
#include <vector>

namespace vt {
namespace {

// Gives one number more than there are semicolons, with 0 for an empty place: "62;;4" is 62, 0, 4
// and "" is a single 0. The cap keeps long digit runs from overflowing.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> out;
  int n = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      n = n * 10 + (c - '0');
      any = true;
      if (n > 100000) n = 100000;
    } else if (c == ';') {
      out.push_back(any ? n : 0);
      n = 0, any = false;
    }
  }
  out.push_back(any ? n : 0);
  return out;
}

}  // namespace

bool TerminalReplies::InlineImages() const {
  // Compares beginnings only, as a version number may follow the name; an empty version matches
  // none.
  for (std::string_view name : {"iTerm2", "WezTerm", "mintty"})
    if (std::string_view(version).substr(0, name.size()) == name) return true;
  return false;
}

TerminalReplies ParseTerminalReplies(std::string_view bytes, std::string* other) {
  TerminalReplies r;
  size_t i = 0;
  while (i < bytes.size()) {
    // Strings ended by ST: the kitty graphics answer (APC) and XTVERSION (DCS).
    if (bytes[i] == '\x1b' && i + 1 < bytes.size() &&
        (bytes[i + 1] == '_' || bytes[i + 1] == 'P')) {
      const size_t end = bytes.find("\x1b\\", i + 2);
      if (end == std::string_view::npos) break;  // not all here yet
      const std::string_view body = bytes.substr(i + 2, end - i - 2);
      if (bytes[i + 1] == '_' && body.substr(0, 1) == "G")
        r.kitty |= body.find(";OK") != std::string_view::npos;
      if (bytes[i + 1] == 'P' && body.substr(0, 2) == ">|") r.version = std::string(body.substr(2));
      i = end + 2;
      continue;
    }
    if (bytes[i] == '\x1b' && i + 2 < bytes.size() && bytes[i + 1] == '[') {
      size_t j = i + 2;
      bool privateForm = bytes[j] == '?';
      if (privateForm) ++j;
      size_t start = j;
      while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) ++j;
      if (j < bytes.size()) {
        std::string_view params = bytes.substr(start, j - start);
        if (privateForm && bytes[j] == 'c') {
          r.answered = true;
          std::vector<int> n = Numbers(params);
          // Starts at 1 because the first number is the terminal's class: ?62;4c reports sixel, a
          // leading 4 does not.
          for (size_t k = 1; k < n.size(); ++k) r.sixel |= n[k] == 4;
          i = j + 1;
          continue;
        }
        if (!privateForm && bytes[j] == 't') {
          std::vector<int> n = Numbers(params);
          // Height comes before width: 4;600;800 is 800 pixels wide.
          if (n.size() == 3 && n[0] == 4) r.pixelHeight = n[1], r.pixelWidth = n[2];
          if (n.size() == 3 && n[0] == 6) r.cellHeight = n[1], r.cellWidth = n[2];
          i = j + 1;
          continue;
        }
        if (privateForm && bytes[j] == 'S') {  // graphics attribute 2 (sixel size), status 0
          std::vector<int> n = Numbers(params);
          if (n.size() == 4 && n[0] == 2 && n[1] == 0) r.sixelWidth = n[2], r.sixelHeight = n[3];
          i = j + 1;
          continue;
        }
      }
    }
    // An unrecognised sequence, such as an arrow key's ESC [ A, passes through here byte by byte.
    if (other) *other += bytes[i];
    ++i;
  }
  return r;
}

}  // namespace vt
