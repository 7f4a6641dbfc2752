// How numbers are written on screens, in rule sentences and in reports.
#pragma once

#include <string>
#include <string_view>

namespace vt {

// The plain number text: a blank (or "-" when negative), then at most 7 significant digits with
// no thousands separators, no leading zero before the decimal point (one half is " .5"), no
// trailing zeros and no point for whole values (" 12").
std::string NumberText(double value);
// The same followed by one blank, as numbers are printed inside prompts (" 99 ").
std::string PromptNumberText(double value);

// Picture formatting: "#" a digit position (leading positions blank), "." the decimal point with
// the digits after it rounded, "," left of the point inserts thousands separators and counts as a
// digit position, "$$" at the front a dollar sign floating before the first digit, any other
// character copied; "-" before the first digit (and before the dollar sign) of a negative value;
// a value too wide is written in full preceded by "%". A field is as wide as its picture.
std::string FormatPicture(double value, std::string_view picture);

// The same picture for a screen: a value too wide for it is written in a compact form that ends
// where the field ends, never after a "%". In order: the whole number without its decimals
// (11544.2 in "###.#" is "11544"), then three significant digits with K, M, B or T (2446808 in
// "######" is " 2.45M"); the field may take the blanks of the picture before it, all but one.
// What does not fit even so is shown as "*" across the field. Printed pages and stored files
// keep FormatPicture.
std::string FitPicture(double value, std::string_view picture);

// While one lives on this thread, FormatPicture writes what FitPicture writes: the report pages
// are built inside one when they are drawn on the screen and outside one for the printer.
class ScreenFigures {
 public:
  ScreenFigures();
  ~ScreenFigures();
  ScreenFigures(const ScreenFigures&) = delete;
  ScreenFigures& operator=(const ScreenFigures&) = delete;

 private:
  bool previous_;
};

}  // namespace vt
