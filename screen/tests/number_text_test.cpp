// The plain number text and the picture formats, as every screen and report writes numbers.
#include "text/number_text.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

struct PlainCase {
  double value;
  const char* text;
};

TEST(ScreenNumberText, PlainNumbers) {
  const PlainCase cases[] = {
      {0, " 0"},
      {-0.0, " 0"},
      {0.5, " .5"},  // no leading zero before the point
      {-0.5, "-.5"},
      {12, " 12"},  // no point for whole values
      {12.5, " 12.5"},
      {-3.25, "-3.25"},
      {25000, " 25000"},
      {100.0 * 0.07f, " 7"},  // the borrowing rate as the account screen shows it
      {100.0 * 0.12f, " 12"},
      {0.1f, " .1"},  // single values show their 7 digits, not the binary tail
      {1234567.8, " 1234568"},
      {0.1234567891, " .1234568"},
      {0.001, " .001"},
      {2.675, " 2.675"},
      {12345678, " 12345680"},    // 7 significant digits, the rest zeros
      {-9999999.6, "-10000000"},  // rounding carries into a new digit
      {1e20, " 1E+20"},
      {1.5e-12, " 1.5E-12"},
  };
  for (const PlainCase& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text) << "value " << c.value;
  }
}

TEST(ScreenNumberText, PromptNumbersHaveTrailingBlank) {
  EXPECT_EQ(PromptNumberText(99), " 99 ");
  EXPECT_EQ(PromptNumberText(-1.5), "-1.5 ");
  EXPECT_EQ("(" + PromptNumberText(1) + "to" + PromptNumberText(99) + " - Esc to Redo):",
            "( 1 to 99  - Esc to Redo):");
}

struct PictureCase {
  double value;
  const char* picture;
  const char* text;
};

TEST(ScreenNumberText, Pictures) {
  const PictureCase cases[] = {
      // A field is as wide as its picture: 13 characters for the money column.
      {1234.5, "$$#######,.##", "    $1,234.50"},
      {-1234.5, "$$#######,.##", "   -$1,234.50"},
      {0, "$$#######,.##", "        $0.00"},
      {1234567.891, "$$#######,.##", "$1,234,567.89"},
      {12345678.9, "$$#######,.##", "%$12,345,678.90"},  // too wide: in full after "%"
      {1234567, "$$#########,", "  $1,234,567"},
      {12345.6, "$$######,.", "  $12,346."},
      {100, "$$######", "    $100"},
      {12.5, "$$###.##", "  $12.50"},
      {-7.25, "$$###.##", "  -$7.25"},
      {5, " ###", "   5"},
      {1234, " ###", " %1234"},
      {-12, "###", "-12"},
      {-12, "##", "%-12"},
      {3, "##)", " 3)"},
      {42, "(####)", "(  42)"},
      {12.34, " #####.#%", "    12.3%"},
      {99.95, "##.#% ", "%100.0% "},
      {87.654, "###.#", " 87.7"},
      {999.999, "###.##", "%1000.00"},
      // Rounding: half away from zero at the places shown, on the value as written.
      {0.125, "#.##", "0.13"},
      {2.675, "#.##", "2.68"},
      {2.5, "#", "3"},
      {-2.5, "##", "-3"},
      {0.4, "#", "0"},
      {-0.001, "#.##", "0.00"},  // a value that rounds to zero has no sign
      {0.5, ".##", ".50"},       // no digit position left of the point, no zero
      {-0.5, "#.##", "-.50"},    // the sign takes the only position
      {1.5, ".##", "%1.50"},
      {7, "no digits here", "no digits here"},
  };
  for (const PictureCase& c : cases) {
    EXPECT_EQ(FormatPicture(c.value, c.picture), c.text)
        << "value " << c.value << " in \"" << c.picture << "\"";
  }
}

// On a screen a figure too wide for its picture keeps the picture's width, so the columns after
// it stay under their headings.
TEST(ScreenNumberText, FiguresFitTheirPicturesOnScreen) {
  const PictureCase cases[] = {
      {87.654, "###.#", " 87.7"},           // fits: as printed
      {11544.2, "###.#", "11544"},          // the decimals give way first
      {3216.2, "###.# ", " 3216 "},         // the literal text after the field stays
      {2446808, "######", " 2.45M"},        // then three digits and their thousands
      {2446808, "###### ", " 2.45M "},      //
      {999999.7, "####", "  1M"},           // rounding carries into the next letter
      {12345, "###", "12K"},                // a narrow field keeps fewer digits
      {10714, "   ####   ", "  10714   "},  // blanks before the field are borrowed, but one
      {8612378.4, "$$######,.", "$8,612,378"},
      {-12345678, "$$######,.", "   -$12.3M"},
      {-1936928.625, "$$#######,.##", "  -$1,936,929"},
      {123456.7, "##.#% ", "123K% "},
      {1e18, "##", "**"},  // beyond what three digits and a letter can say
  };
  for (const PictureCase& c : cases) {
    EXPECT_EQ(FitPicture(c.value, c.picture), c.text)
        << "value " << c.value << " in \"" << c.picture << "\"";
    EXPECT_EQ(std::string(FitPicture(c.value, c.picture)).size(), std::string(c.picture).size());
  }
  // Inside ScreenFigures every picture is fitted; outside it the printed form holds.
  {
    const ScreenFigures onScreen;
    EXPECT_EQ(FormatPicture(2446808, "######"), " 2.45M");
  }
  EXPECT_EQ(FormatPicture(2446808, "######"), "%2446808");
}

}  // namespace
}  // namespace vt
