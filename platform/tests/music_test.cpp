/*
 * Checks ParseMusicMacro through the notes it returns, with a frequency in hertz and a duration in
 * milliseconds, and through an error text that stays empty on success. Octave, length and tempo
 * commands come before the notes they shape, so the expected figures also cover state carried
 * along the string.
 */
#include "platform/music.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(MusicMacro, ChimeFiguresAtTheDefaultTempo) {
  MusicParse rising = ParseMusicMacro("o4 L32 C L24 F");
  ASSERT_TRUE(rising.error.empty()) << rising.error;
  ASSERT_EQ(rising.notes.size(), 2u);
  // At 120 quarters a minute a quarter lasts 500 ms and a whole note 2000 ms, so L32 gives 2000 /
  // 32 = 62.5 and L24 gives 2000 / 24 = 83.333.
  EXPECT_DOUBLE_EQ(rising.notes[0].durationMs, 62.5);
  EXPECT_NEAR(rising.notes[1].durationMs, 83.333, 0.001);
  EXPECT_NEAR(rising.notes[0].frequencyHz, 523.25, 0.01);  // C of octave 4
  EXPECT_NEAR(rising.notes[1].frequencyHz, 698.46, 0.01);  // F of octave 4
  MusicParse falling = ParseMusicMacro("O4 L32 F L24 C");
  ASSERT_EQ(falling.notes.size(), 2u);
  EXPECT_GT(falling.notes[0].frequencyHz, falling.notes[1].frequencyHz);
  EXPECT_DOUBLE_EQ(falling.notes[0].durationMs, 62.5);
}

TEST(MusicMacro, NotationTable) {
  // Each further dot adds half of the previous addition, so two dots on a quarter give 500 + 250 +
  // 125 = 875 ms.
  struct Case {
    const char* macro;
    double hz, ms;
  } cases[] = {
      {"O3 A", 440.0, 500.0},   // A of octave 3, a quarter at 120
      {"O3 A8", 440.0, 250.0},  // length after the note
      {"O3 A.", 440.0, 750.0},  // dotted
      {"O3 A..", 440.0, 875.0},
      {"O3 A#", 466.16, 500.0},  // sharp
      {"O3 B-", 466.16, 500.0},  // flat
      {"O3 A+", 466.16, 500.0},
      {"T240 O3 A", 440.0, 250.0},      // tempo
      {"N46", 440.0, 500.0},            // note number (46 = A of octave 3)
      {"O3 > A", 880.0, 500.0},         // octave up
      {"P4", 0.0, 500.0},               // pause
      {"MN MS ML O3 A", 440.0, 500.0},  // articulation accepted
  };
  for (const auto& c : cases) {
    MusicParse p = ParseMusicMacro(c.macro);
    ASSERT_TRUE(p.error.empty()) << c.macro << ": " << p.error;
    ASSERT_EQ(p.notes.size(), 1u) << c.macro;
    EXPECT_NEAR(p.notes[0].frequencyHz, c.hz, 0.01) << c.macro;
    EXPECT_NEAR(p.notes[0].durationMs, c.ms, 0.001) << c.macro;
  }
  for (const char* bad : {"O9 C", "L0 C", "T10 C", "C99", "X", "N99"})
    EXPECT_FALSE(ParseMusicMacro(bad).error.empty()) << bad;
}

}  // namespace
}  // namespace vt
