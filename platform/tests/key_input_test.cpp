/*
 * Checks the two ways in which keys come into being: DecodeKey and DecodeKeys turn terminal bytes
 * into PC keys, and ParseKeyScript turns readable notation into scripted keys. DecodeKey takes one
 * key from the front of the bytes and says how many it used, so a caller removes those and calls
 * again. Its second argument says that no more bytes are coming, which settles sequences that are
 * still unfinished. Both sides use the same key strings, so the expected values are built alike
 * with X.
 */
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/key_script.h"

namespace vt {
namespace {

// Short form that keeps the tables below readable: the key string for a scan code.
std::string X(int scan) {
  return ExtendedKey(scan);
}

// Different terminals send different bytes for the same key, and each row must end in the one
// string that programs compare with. Ctrl and Shift on a cursor or function key are dropped: "ESC
// [ 1 ; 5 A" is plain Up.
TEST(KeyDecoder, TerminalSequencesGiveTheKeysOfThePc) {
  struct Case {
    const char* terminal;
    std::string bytes;
    std::string key;
  } cases[] = {
      {"xterm", "\x1b[A", X(key::kUp)},
      {"xterm", "\x1b[B", X(key::kDown)},
      {"xterm", "\x1b[C", X(key::kRight)},
      {"xterm", "\x1b[D", X(key::kLeft)},
      {"xterm", "\x1b[H", X(key::kHome)},
      {"xterm", "\x1b[F", X(key::kEnd)},
      {"xterm", "\x1bOP", X(key::kF1)},
      {"xterm", "\x1bOQ", X(key::kF2)},
      {"xterm", "\x1bOS", X(key::kF4)},
      {"xterm", "\x1b[15~", X(key::kF5)},
      {"xterm", "\x1b[17~", X(key::kF6)},
      {"xterm", "\x1b[18~", X(key::kF7)},
      {"xterm", "\x1b[21~", X(key::kF10)},
      {"xterm", "\x1b[23~", X(kScanF11)},
      {"xterm", "\x1b[2~", X(key::kIns)},
      {"xterm", "\x1b[3~", X(key::kDel)},
      {"xterm", "\x1b[5~", X(key::kPgUp)},
      {"xterm", "\x1b[6~", X(key::kPgDn)},
      {"xterm modifiers", "\x1b[1;5A", X(key::kUp)},
      {"xterm modifiers", "\x1b[1;2P", X(key::kF1)},
      {"xterm modifiers", "\x1b[3;5~", X(key::kDel)},
      {"application mode", "\x1bOA", X(key::kUp)},
      {"application mode", "\x1bOD", X(key::kLeft)},
      {"application mode", "\x1bOH", X(key::kHome)},
      {"application keypad", "\x1bOM", "\r"},
      {"application keypad", "\x1bOr", "2"},
      {"vt220", "\x1b[11~", X(key::kF1)},
      {"vt220", "\x1b[14~", X(key::kF4)},
      {"vt220 / tmux", "\x1b[1~", X(key::kHome)},
      {"vt220 / tmux", "\x1b[4~", X(key::kEnd)},
      {"rxvt", "\x1b[7~", X(key::kHome)},
      {"rxvt", "\x1b[8~", X(key::kEnd)},
      {"rxvt shifted", "\x1b[2$", X(key::kIns)},
      {"rxvt control", "\x1b[11^", X(key::kF1)},
      {"linux console", "\x1b[[A", X(key::kF1)},
      {"linux console", "\x1b[[B", X(key::kF2)},
      {"linux console", "\x1b[[E", X(key::kF5)},
      {"Shift-PrSc stand-ins", "\x1b[24~", X(key::kShiftPrintScreen)},
      {"Shift-PrSc stand-ins", "\x10", X(key::kShiftPrintScreen)},
      {"Enter", "\r", "\r"},
      {"Enter as line feed", "\n", "\r"},
      {"Backspace", "\x7f", "\b"},
      {"Backspace as Ctrl-H", "\b", "\b"},
      {"Tab", "\t", "\t"},
      {"plain", "D", "D"},
      {"UTF-8 to code page 437", "\xc3\xa9", "\x82"},      // é
      {"UTF-8 box character", "\xe2\x94\x8c", "\xda"},     // ┌
      {"UTF-8 without a 437 glyph", "\xe2\x82\xac", "?"},  // €
  };
  for (const auto& c : cases) {
    // Passing false shows that a complete sequence is recognised at once, without waiting for a
    // pause.
    DecodedKey k = DecodeKey(c.bytes, false);
    EXPECT_EQ(k.key, c.key) << c.terminal << ": " << KeyName(c.key);
    // The whole sequence must be used up, or its tail would turn up as typed characters. The box
    // character takes 3 bytes in and gives 1 byte out.
    EXPECT_EQ(k.consumed, c.bytes.size()) << c.terminal;
    EXPECT_FALSE(k.incomplete) << c.terminal;
  }
}

// An Esc byte may be the key or the start of a sequence, and only a pause tells them apart. Until
// then nothing is consumed, so the caller can add bytes and ask again.
TEST(KeyDecoder, LoneEscWaitsForTheTimeoutThenCountsAsEsc) {
  DecodedKey pending = DecodeKey("\x1b", false);
  EXPECT_TRUE(pending.incomplete);
  EXPECT_EQ(pending.consumed, 0u);
  DecodedKey esc = DecodeKey("\x1b", true);
  EXPECT_EQ(esc.key, "\x1b");
  EXPECT_EQ(esc.consumed, 1u);
  // Unfinished sequences wait too, and are dropped as Esc after the timeout.
  for (std::string part : {"\x1b[", "\x1b[1", "\x1b[1;5", "\x1bO", "\x1b[[", "\xe2\x94"}) {
    EXPECT_TRUE(DecodeKey(part, false).incomplete) << part.size();
    DecodedKey k = DecodeKey(part, true);
    // After the pause the unfinished part goes as a whole; leaving "[1" behind would type two
    // characters nobody pressed.
    EXPECT_EQ(k.consumed, part.size());
    EXPECT_FALSE(k.key.empty());
  }
  // Esc followed by a plain character: Esc, then the character.
  EXPECT_EQ(DecodeKeys("\x1bx"), (std::vector<std::string>{"\x1b", "x"}));
  // The second Esc starts a sequence of its own, so the first counts as a key and Up is still
  // recognised.
  EXPECT_EQ(DecodeKeys("\x1b\x1b[A"), (std::vector<std::string>{"\x1b", X(key::kUp)}));
}

// An answer from the terminal can arrive among the keys and must not look like typing. Such
// sequences are consumed without giving a key, and what follows them is kept.
TEST(KeyDecoder, ReportsAndUnknownSequencesGiveNoKey) {
  EXPECT_EQ(DecodeKeys("\x1b[?62;4;22c"), std::vector<std::string>{});  // device attributes
  EXPECT_EQ(DecodeKeys("\x1b[12;40R"), std::vector<std::string>{});     // cursor position
  // The window size answer, which ParseTerminalReplies would read as height 350 and width 640.
  EXPECT_EQ(DecodeKeys("\x1b[4;350;640t"), std::vector<std::string>{});
  EXPECT_EQ(DecodeKeys("\x1b[99~a"), std::vector<std::string>{"a"});
  // Three bytes of data follow the M, here a blank and two "!", and they have to go with the
  // report; only "b" was typed.
  EXPECT_EQ(DecodeKeys("\x1b[M !!b"), std::vector<std::string>{"b"});  // X10 mouse report
  // A stream of keys in one read.
  EXPECT_EQ(DecodeKeys("\x1bOP\x1b[B\x1b[6~q\r"),
            (std::vector<std::string>{X(key::kF1), X(key::kDown), X(key::kPgDn), "q", "\r"}));
}

TEST(KeyDecoder, ArbitraryBytesAlwaysMakeProgress) {
  // Whatever arrives, decoding with a final pause consumes input and never loops.
  uint32_t state = 12345;
  // The fixed seed gives the same 2000 strings on every run, so a failure can be repeated. The
  // unsigned arithmetic wraps without harm.
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    for (int i = 0; i < 12; ++i) {
      state = state * 1103515245u + 12345u;
      static const char kAlphabet[] = "\x1b[O;0123456789~ABCDPQRSM\xe2\x94\x8c\xc3\x7f\r";
      // The alphabet consists of bytes that start, continue or end sequences, so broken ones are
      // frequent. The shift uses the upper bits because the low bits of such a generator repeat
      // quickly, and the - 1 leaves out the closing zero byte.
      bytes += kAlphabet[(state >> 16) % (sizeof kAlphabet - 1)];
    }
    std::string_view rest = bytes;
    int steps = 0;
    while (!rest.empty()) {
      DecodedKey k = DecodeKey(rest, true);
      // Progress is what ends the loop: 12 bytes need at most 12 steps. The upper bound below
      // matters too, since remove_prefix must not go past the end.
      ASSERT_GT(k.consumed, 0u);
      ASSERT_LE(k.consumed, rest.size());
      ASSERT_FALSE(k.incomplete);
      rest.remove_prefix(k.consumed);
      ASSERT_LT(++steps, 100);
    }
  }
}

TEST(KeyDecoder, KeyNames) {
  EXPECT_EQ(KeyName(X(key::kF1)), "F1");
  EXPECT_EQ(KeyName(X(key::kF10)), "F10");
  EXPECT_EQ(KeyName(X(key::kPgDn)), "PgDn");
  EXPECT_EQ(KeyName("\r"), "Enter");
  EXPECT_EQ(KeyName("\x1b"), "Esc");
  // Names are UTF-8, so the single code page 437 byte comes back as a two-byte é.
  EXPECT_EQ(KeyName("\x82"), "é");
}

TEST(KeyScript, ReadableNotation) {
  using K = ScriptedKey::Kind;
  // Outside braces "F2" is two characters, and names in braces may be in either case. A doubled
  // "{" gives one "{", and the "}" after it stands for itself. The line break gives no key, so
  // long scripts can be split over lines.
  auto keys = ParseKeyScript("F2 3{Enter}{f10}{{}{Down*3}{Wait}{Idle}\n{PgDn}é{Esc}{PrSc}");
  ASSERT_TRUE(keys.has_value());
  std::vector<ScriptedKey> expected = {
      {K::kKey, "F"},
      {K::kKey, "2"},
      {K::kKey, " "},
      {K::kKey, "3"},
      {K::kKey, "\r"},
      {K::kKey, X(key::kF10)},
      {K::kKey, "{"},
      {K::kKey, "}"},
      {K::kKey, X(key::kDown)},
      {K::kKey, X(key::kDown)},
      {K::kKey, X(key::kDown)},
      {K::kWait, ""},
      {K::kIdle, ""},
      {K::kKey, X(key::kPgDn)},
      {K::kKey, "\x82"},
      {K::kKey, "\x1b"},
      {K::kKey, X(key::kShiftPrintScreen)},
  };
  EXPECT_EQ(*keys, expected);
  auto all = ParseKeyScript(
      "{F1}{F2}{F4}{F5}{F6}{F7}{Up}{Left}{Right}{PgUp}{Home}{End}{Ins}{Del}{Backspace}{Tab}");
  ASSERT_TRUE(all.has_value());
  std::vector<int> codes;
  // KeyCode gives the scan code for extended keys, 59 for F1, and the character code for ordinary
  // ones, 8 for Backspace and 9 for Tab.
  for (const auto& k : *all) codes.push_back(KeyCode(k.text));
  EXPECT_EQ(codes,
            (std::vector<int>{59, 60, 62, 63, 64, 65, 72, 75, 77, 73, 71, 79, 82, 83, 8, 9}));
}

// Positions count characters from 1 and point at the opening brace: in "ab{Enterr}" that is 3. The
// name is reported in lower case.
TEST(KeyScript, FaultsNameTheirPosition) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"ab{Enterr}", "character 3: unknown key {enterr}"},
      {"{Enter", "character 1: \"{\" without \"}\""},
      {"x{Down*0}", "character 2: bad repeat count"},
      {"{Down*abc}", "bad repeat count"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.script, &error).has_value()) << c.script;
    // Searches for a part of the message, so a row may leave out the position, as the last one
    // does.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace vt
