/*
 * Translates the configuration and account records between their structs and packed layouts of 73
 * and 45 bytes, and fills a configuration with screen and colour values. Decode and Encode state
 * the offsets separately, so a change of layout has to be made in both. DefaultConfig builds a new
 * record from the mode and monochrome functions.
 */
#include "data/settings_records.h"

namespace vt {

ConfigRecord ConfigRecord::Decode(const uint8_t* p) {
  ConfigRecord r;
  // The position in this table gives the offset: textRows has index 7 and is read at byte 14. The
  // banner pair is stored background first, unlike the other pairs.
  int16_t* fields[] = {
      &r.graphicsMode, &r.paletteSize, &r.colourCount, &r.colourDisplay, &r.maxX,     &r.maxY,
      &r.textColumns,  &r.textRows,    &r.frameFg,     &r.frameBg,       &r.statusFg, &r.statusBg,
      &r.textFg,       &r.textBg,      &r.highlightFg, &r.highlightBg,   &r.titleFg,  &r.titleBg,
      &r.bannerBg,     &r.bannerFg,    &r.headingFg,   &r.headingBg};
  // The 22 fields must end at byte 44, where the reserved text starts; adding or dropping one
  // stops the build.
  static_assert(sizeof fields / sizeof fields[0] * 2 == 44);
  for (std::size_t i = 0; i < sizeof fields / sizeof fields[0]; ++i) {
    *fields[i] = GetInt16(p + 2 * i);
  }
  r.reservedText.Read(p + 44);
  r.reserved.Read(p + 69);
  r.tourOffered = GetInt16(p + 71);
  static_assert(71 + 2 == kSize);
  return r;
}

void ConfigRecord::Encode(uint8_t* p) const {
  // Has to keep the order of the table in Decode, because the index alone sets the offset.
  const int16_t fields[] = {graphicsMode, paletteSize, colourCount, colourDisplay, maxX,
                            maxY,         textColumns, textRows,    frameFg,       frameBg,
                            statusFg,     statusBg,    textFg,      textBg,        highlightFg,
                            highlightBg,  titleFg,     titleBg,     bannerBg,      bannerFg,
                            headingFg,    headingBg};
  for (std::size_t i = 0; i < sizeof fields / sizeof fields[0]; ++i) {
    PutInt16(p + 2 * i, fields[i]);
  }
  reservedText.Write(p + 44);
  reserved.Write(p + 69);
  PutInt16(p + 71, tourOffered);
}

// Assigns the same fourteen fields as ApplyMonochromeTable, so switching tables leaves no colour
// of the other behind.
void ApplyColourTable(ConfigRecord& c) {
  c.frameFg = 11, c.frameBg = 1;
  c.statusFg = 11, c.statusBg = 6;
  c.textFg = 14, c.textBg = 0;
  c.highlightFg = 14, c.highlightBg = 6;
  c.titleFg = 11, c.titleBg = 1;
  c.bannerBg = 3, c.bannerFg = 0;
  c.headingFg = 11, c.headingBg = 0;
}

void ApplyMonochromeTable(ConfigRecord& c) {
  c.frameFg = 7, c.frameBg = 0;
  c.statusFg = 0, c.statusBg = 7;
  c.textFg = 7, c.textBg = 0;
  c.highlightFg = 0, c.highlightBg = 7;
  c.titleFg = 0, c.titleBg = 7;
  c.bannerBg = 0, c.bannerFg = 7;
  c.headingFg = 0, c.headingBg = 7;
}

void ApplyGraphicsMode(ConfigRecord& c, int mode) {
  struct ModeValues {
    int16_t mode, paletteSize, colourCount, colourDisplay, maxX, maxY, columns, rows;
  };
  // Where two values are possible (mode 2 palette, mode 9 colour count) the first is used;
  // no program reads either field.
  static constexpr ModeValues kModes[] = {
      {2, 0, 2, 0, 639, 199, 80, 25},     {3, 0, 2, 0, 719, 347, 80, 25},
      {4, 16, 16, 1, 639, 399, 80, 25},   {7, 16, 16, 1, 319, 199, 40, 25},
      {8, 16, 16, 1, 639, 199, 80, 25},   {9, 64, 16, 1, 639, 349, 80, 25},
      {10, 0, 2, 0, 639, 349, 80, 25},    {11, 216, 2, 0, 639, 479, 80, 30},
      {12, 216, 16, 1, 639, 479, 80, 30},
  };
  // Stays in force when no entry matches: mode 5, for example, gives mode 0 with 80 by 25 text and
  // no pixel size.
  ModeValues v{0, 16, 16, 0, 0, 0, 80, 25};
  for (const auto& m : kModes) {
    if (m.mode == mode) v = m;
  }
  c.graphicsMode = v.mode;
  c.paletteSize = v.paletteSize;
  c.colourCount = v.colourCount;
  c.colourDisplay = v.colourDisplay;
  c.maxX = v.maxX;
  c.maxY = v.maxY;
  c.textColumns = v.columns;
  c.textRows = v.rows;
}

ConfigRecord DefaultConfig() {
  ConfigRecord c;
  ApplyGraphicsMode(c, 0);
  ApplyMonochromeTable(c);
  return c;
}

AccountSettings AccountSettings::Decode(const uint8_t* p) {
  AccountSettings r;
  r.initialBalance = GetSingle(p + 0);
  r.weeklyInvestment = GetSingle(p + 4);
  r.targetInvestment = GetSingle(p + 8);
  r.reservedSingle = GetSingle(p + 12);
  r.commission = GetSingle(p + 16);
  r.borrowText.Read(p + 20);
  // The 15 text bytes from 20 end here, so the remaining fields start at odd offsets (35, 37, 41).
  // The layout has no padding, and the struct cannot be copied as a block.
  r.borrowMode = GetInt16(p + 35);
  r.borrowRate = GetSingle(p + 37);
  r.cashRate = GetSingle(p + 41);
  static_assert(41 + 4 == kSize);
  return r;
}

void AccountSettings::Encode(uint8_t* p) const {
  PutSingle(p + 0, initialBalance);
  PutSingle(p + 4, weeklyInvestment);
  PutSingle(p + 8, targetInvestment);
  PutSingle(p + 12, reservedSingle);
  PutSingle(p + 16, commission);
  borrowText.Write(p + 20);
  PutInt16(p + 35, borrowMode);
  PutSingle(p + 37, borrowRate);
  PutSingle(p + 41, cashRate);
}

const char* BorrowModeText(int mode) {
  switch (mode) {
    case kBorrowUnlimited:
      return "UNLIMITED";
    case kBorrowMargin:
      return "50% MARGIN";
    // Also catches values outside the enum, so a stored mode of 7 shows as "NONE".
    default:
      return "NONE";
  }
}

}  // namespace vt
