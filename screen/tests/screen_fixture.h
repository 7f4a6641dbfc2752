// A screen context on the headless console with distinct colours for every zone, so that a
// test can tell the zones apart by their attributes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/golden_screen.h"
#include "platform/headless_console.h"
#include "screen/screen_context.h"

namespace vt::testing {

inline ScreenConfig DistinctColours() {
  ScreenConfig c;
  c.frameFg = 11, c.frameBg = 1;
  c.statusFg = 0, c.statusBg = 3;
  c.textFg = 14, c.textBg = 0;
  c.highlightFg = 15, c.highlightBg = 4;
  c.titleFg = 10, c.titleBg = 5;
  c.bannerFg = 13, c.bannerBg = 6;
  return c;
}

// A directory of its own for a test, removed afterwards.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    static int made = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("vt_screen_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
             std::to_string(::getpid()) + "_" + std::to_string(++made));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TemporaryDirectory() { std::filesystem::remove_all(path_); }
  std::string File(std::string_view name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void WriteTextFile(const std::string& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

class ScreenTest : public ::testing::Test {
 protected:
  explicit ScreenTest() : console_(""), ctx_(console_) { ctx_.config = DistinctColours(); }

  void Keys(std::string_view script) { console_.AddKeys(script); }
  // Row r as UTF-8 text.
  std::string Row(int r) { return console_.Screen().RowText(r); }
  // Columns first .. last of row r.
  std::string Cells(int r, int first, int last) {
    std::string bytes;
    for (int c = first; c <= last; ++c) bytes += static_cast<char>(console_.Screen().At(r, c).ch);
    return Cp437ToUtf8(bytes);
  }
  std::string Trimmed(int r) {
    std::string t = Row(r);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
  Cell At(int r, int c) { return console_.Screen().At(r, c); }
  uint8_t Attr(int fg, int bg) { return MakeAttribute(fg, bg); }

  // Records the screen at every key wait; Seen() tells whether a text was on one of them.
  void RecordScreens() { console_.DumpScreensAtWaitKeyTo(dumps_.Path().string()); }
  bool Seen(std::string_view text) {
    for (const auto& entry : std::filesystem::directory_iterator(dumps_.Path())) {
      std::ifstream in(entry.path());
      std::stringstream content;
      content << in.rdbuf();
      if (content.str().find(text) != std::string::npos) return true;
    }
    return false;
  }

  // The screen now, or as it was at the n-th key wait since RecordScreens, against the golden
  // file golden/<name>.txt of the test's folder: "" when equal. VANTREL_UPDATE_GOLDEN=1 writes
  // the file instead.
  std::string Golden(const std::string& name) {
    return CheckGoldenFile(console_.Screen(), GoldenPath(name));
  }
  std::string GoldenAtWait(int n, const std::string& name) {
    char file[16];
    std::snprintf(file, sizeof file, "%04d.txt", n);
    std::ifstream in(dumps_.Path() / file, std::ios::binary);
    if (!in) return std::string("no screen was recorded at key wait ") + file;
    std::stringstream text;
    text << in.rdbuf();
    return CheckGoldenText(text.str(), GoldenPath(name));
  }
  static std::string GoldenPath(const std::string& name) {
    return std::string(VT_GOLDEN_DIR) + "/" + name + ".txt";
  }

  HeadlessConsole console_;
  ScreenContext ctx_;
  TemporaryDirectory dumps_;
};

}  // namespace vt::testing
