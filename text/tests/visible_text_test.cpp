// Text made safe to show: code page 437 to UTF-8 and UTF-8 with its control characters replaced.
#include <gtest/gtest.h>

#include "text/cp437.h"

namespace vt {
namespace {

TEST(TextVisible, StoredTextsBecomeTheirGlyphs) {
  EXPECT_EQ(Cp437ToUtf8("Caf\x82 syst\x8Ame"), "Café système");
  // Control codes are glyphs on the PC screen: ESC is an arrow, BEL a bullet.
  EXPECT_EQ(Cp437ToUtf8("\x1b[2J\x07"), "←[2J•");
  EXPECT_EQ(Utf8ToCp437("Café"), "Caf\x82");
}

TEST(TextVisible, ControlCharactersAndBrokenBytesNeverPassRaw) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"Café système", "Café système"},  // valid UTF-8 passes
      {"\x1b[2Jclear", "←[2Jclear"},     // ESC shown, never sent
      {"tab\tnew\nline\r", "tab○new◙line♪"},
      {"del\x7f", "del⌂"},
      {"c1 \xc2\x9b", "c1 \xef\xbf\xbd"},  // a C1 control (CSI) becomes U+FFFD
      {"bad \xff\xfe", "bad \xef\xbf\xbd\xef\xbf\xbd"},
      {"cut \xe2\x82", "cut \xef\xbf\xbd"},
  };
  for (const Case& c : cases) EXPECT_EQ(VisibleUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace vt
