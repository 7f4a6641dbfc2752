#include "text/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace vt {

namespace {

// The decimal digits of a non-negative finite value rounded to `significant` digits, and the
// power of ten of the first digit: 1234.5 with 7 digits gives "1234500" and 3.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal SignificantDigits(double magnitude, int significant) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, magnitude);
  Decimal d;
  const std::string text = buffer;  // "d.dddddde+XX"
  const std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') d.digits += text[i];
  }
  d.exponent = std::stoi(text.substr(e + 1));
  return d;
}

std::string DropTrailingZeros(std::string digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return digits;
}

}  // namespace

std::string NumberText(double value) {
  if (std::isnan(value)) return " NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
  const std::string sign = value < 0 ? "-" : " ";
  if (value == 0) return " 0";
  Decimal d = SignificantDigits(std::fabs(value), 7);
  d.digits = DropTrailingZeros(d.digits);
  const int count = static_cast<int>(d.digits.size());
  // Very large and very small values keep 7 digits readable in exponent form (1.5E+17).
  if (d.exponent >= 16 || d.exponent < -10) {
    std::string mantissa = d.digits.substr(0, 1);
    if (count > 1) {
      mantissa += '.';
      mantissa += d.digits.substr(1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exponent < 0 ? '-' : '+',
                  std::abs(d.exponent));
    return sign + mantissa + exponent;
  }
  std::string text;
  if (d.exponent >= 0) {
    const int integerDigits = d.exponent + 1;
    if (count <= integerDigits) {
      text = d.digits + std::string(integerDigits - count, '0');
    } else {
      text = d.digits.substr(0, integerDigits);
      text += '.';
      text += d.digits.substr(integerDigits);
    }
  } else {
    // No leading zero before the point: one half is " .5".
    text.assign(1, '.');
    text.append(-d.exponent - 1, '0');
    text += d.digits;
  }
  return sign + text;
}

std::string PromptNumberText(double value) {
  return NumberText(value) + " ";
}

namespace {

// The parts of a picture: literal text before and after one numeric field.
struct Picture {
  std::string before, after;
  bool found = false;
  bool dollar = false;
  bool separators = false;
  bool point = false;
  int integerPositions = 0;  // digit positions left of the point, "$$" and "," included
  int fractionDigits = 0;
};

Picture ParsePicture(std::string_view picture) {
  Picture p;
  std::size_t i = 0;
  const std::size_t n = picture.size();
  auto startsField = [&](std::size_t at) {
    if (picture.substr(at, 2) == "$$") return true;
    if (picture[at] == '#') return true;
    return picture[at] == '.' && at + 1 < n && picture[at + 1] == '#';
  };
  while (i < n && !startsField(i)) p.before += picture[i++];
  if (i == n) return p;
  p.found = true;
  if (picture.substr(i, 2) == "$$") {
    p.dollar = true;
    p.integerPositions = 2;
    i += 2;
  }
  while (i < n && (picture[i] == '#' || picture[i] == ',')) {
    if (picture[i] == ',') p.separators = true;
    ++p.integerPositions;
    ++i;
  }
  if (i < n && picture[i] == '.') {
    p.point = true;
    ++i;
    while (i < n && picture[i] == '#') {
      ++p.fractionDigits;
      ++i;
    }
  }
  p.after = std::string(picture.substr(i));
  return p;
}

// |value| rounded to `places` decimals, half away from zero, as integer and fraction digits.
// The value is first cleaned to 15 significant digits so that 2.675 (stored a hair below)
// rounds as written.
void RoundDecimal(double magnitude, int places, std::string& integerDigits,
                  std::string& fractionDigits) {
  integerDigits.assign(1, '0');
  fractionDigits = std::string(places, '0');
  if (magnitude == 0) return;
  const Decimal d = SignificantDigits(magnitude, 15);
  // All digits as a fixed-point string with `places` decimals plus one guard digit.
  const int pointAt = d.exponent + 1;  // digits before the point
  std::string all;                     // integer digits followed by places + 1 decimals
  const int wanted = places + 1;
  if (pointAt > 0) {
    all = d.digits.substr(0, std::min<std::size_t>(pointAt, d.digits.size()));
    if (static_cast<int>(all.size()) < pointAt) all += std::string(pointAt - all.size(), '0');
    std::string fraction =
        static_cast<int>(d.digits.size()) > pointAt ? d.digits.substr(pointAt) : std::string();
    fraction.resize(wanted, '0');
    all += fraction;
  } else {
    std::string fraction = std::string(-pointAt, '0') + d.digits;
    fraction.resize(wanted, '0');
    all.assign(1, '0');
    all += fraction;
  }
  const bool roundUp = all.back() >= '5';
  all.pop_back();
  if (roundUp) {
    int k = static_cast<int>(all.size()) - 1;
    while (k >= 0 && all[k] == '9') all[k--] = '0';
    if (k >= 0) {
      ++all[k];
    } else {
      all.insert(all.begin(), '1');
    }
  }
  const std::size_t integerCount = all.size() - places;
  integerDigits = all.substr(0, integerCount);
  fractionDigits = all.substr(integerCount);
  const std::size_t firstNonZero = integerDigits.find_first_not_of('0');
  integerDigits = firstNonZero == std::string::npos ? "0" : integerDigits.substr(firstNonZero);
}

std::string WithSeparators(const std::string& digits) {
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

thread_local bool screenFigures = false;

// Three significant digits and the letter of their thousands: 2446808 gives "2.45M", 999999
// "1M", 12345 "12.3K". Trailing zeros after the point are left out; `digits` may be less
// than three when the field is narrow.
std::string WithMagnitudeLetter(double magnitude, int digits) {
  static constexpr const char* kLetters = "KMBT";
  for (int i = 0; i < 4; ++i) {
    const double scaled = magnitude / std::pow(1000.0, i + 1);
    const int whole = scaled >= 100 ? 3 : scaled >= 10 ? 2 : 1;
    const int places = std::max(0, digits - whole);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, scaled);
    std::string text = buffer;
    if (std::stod(text) >= 1000 && i < 3) continue;  // rounds up to the next letter
    if (text.find('.') != std::string::npos) {
      while (text.back() == '0') text.pop_back();
      if (text.back() == '.') text.pop_back();
    }
    return text + kLetters[i];
  }
  return "";
}

// The compact form of a number too wide for a field of `width` characters, or "" when even
// that does not fit.
std::string CompactField(double value, const Picture& p, std::size_t width) {
  const bool negative = value < 0;
  const std::string sign = std::string(negative ? "-" : "") + (p.dollar ? "$" : "");
  std::string integerDigits, unused;
  RoundDecimal(std::fabs(value), 0, integerDigits, unused);
  std::string whole = sign + (p.separators ? WithSeparators(integerDigits) : integerDigits);
  if (whole.size() <= width) return whole;
  for (int digits = 3; digits >= 1; --digits) {
    const std::string text = sign + WithMagnitudeLetter(std::fabs(value), digits);
    if (text.size() > sign.size() && text.size() <= width) return text;
  }
  return "";
}

}  // namespace

ScreenFigures::ScreenFigures() : previous_(screenFigures) {
  screenFigures = true;
}

ScreenFigures::~ScreenFigures() {
  screenFigures = previous_;
}

std::string FitPicture(double value, std::string_view picture) {
  const std::string full = [&] {
    const bool saved = screenFigures;
    screenFigures = false;
    std::string text = FormatPicture(value, picture);
    screenFigures = saved;
    return text;
  }();
  const Picture p = ParsePicture(picture);
  if (!p.found || full.size() <= picture.size()) return full;
  if (!std::isfinite(value)) value = 0;
  // The field: its digit positions, the point and the decimals, and the blanks before it but one.
  std::size_t borrowed = 0;
  while (borrowed + 1 < p.before.size() && p.before[p.before.size() - 1 - borrowed] == ' ')
    ++borrowed;
  const std::size_t width = p.integerPositions + (p.point ? 1 + p.fractionDigits : 0) + borrowed;
  std::string field = CompactField(value, p, width);
  if (field.empty()) field.assign(width, '*');
  return p.before.substr(0, p.before.size() - borrowed) + std::string(width - field.size(), ' ') +
         field + p.after;
}

std::string FormatPicture(double value, std::string_view picture) {
  if (screenFigures) return FitPicture(value, picture);
  const Picture p = ParsePicture(picture);
  if (!p.found) return std::string(picture);
  if (!std::isfinite(value)) value = 0;
  std::string integerDigits, fractionDigits;
  RoundDecimal(std::fabs(value), p.fractionDigits, integerDigits, fractionDigits);
  const bool isZero =
      integerDigits == "0" && fractionDigits.find_first_not_of('0') == std::string::npos;
  const bool negative = value < 0 && !isZero;
  // With no digit position left of the point a zero integer part is not written (".50").
  const int digitRoom = p.integerPositions - (p.dollar ? 1 : 0);
  if (integerDigits == "0" && digitRoom - (negative ? 1 : 0) <= 0) integerDigits.clear();
  std::string integerText = p.separators ? WithSeparators(integerDigits) : integerDigits;
  if (p.dollar) integerText.insert(0, 1, '$');
  if (negative) integerText.insert(0, 1, '-');
  std::string field;
  if (static_cast<int>(integerText.size()) > p.integerPositions) {
    field.assign(1, '%');  // too wide: written in full
    field += integerText;
  } else {
    field = std::string(p.integerPositions - integerText.size(), ' ') + integerText;
  }
  if (p.point) {
    field += '.';
    field += fractionDigits;
  }
  return p.before + field + p.after;
}

}  // namespace vt
