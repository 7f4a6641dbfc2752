// The configuration record (vtcnfg.ini) and the trading-account record (vtacct.ini).
#pragma once

#include <cstdint>

#include "data/bytes.h"

namespace vt {

struct ConfigRecord {
  static constexpr std::size_t kSize = 73;
  int16_t graphicsMode = 0;  // 0 = no graphics adapter
  int16_t paletteSize = 16;
  int16_t colourCount = 16;
  int16_t colourDisplay = 0;  // 1 = the graphics mode shows colour
  int16_t maxX = 0;
  int16_t maxY = 0;
  int16_t textColumns = 80;
  int16_t textRows = 25;
  int16_t frameFg = 7, frameBg = 0;
  int16_t statusFg = 0, statusBg = 7;
  int16_t textFg = 7, textBg = 0;
  int16_t highlightFg = 0, highlightBg = 7;
  int16_t titleFg = 0, titleBg = 7;
  int16_t bannerBg = 0, bannerFg = 7;
  int16_t headingFg = 0, headingBg = 7;
  FixedText<25> reservedText;  // written as blanks
  Reserved<2> reserved;
  int16_t tourOffered = 0;

  static ConfigRecord Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  bool operator==(const ConfigRecord&) const = default;
};

// The two colour tables. The monochrome one is also the default of a new record.
void ApplyColourTable(ConfigRecord& config);
void ApplyMonochromeTable(ConfigRecord& config);
// Stores graphicsMode and the screen values of that mode (paletteSize, colourCount,
// colourDisplay, maxX, maxY, textColumns, textRows); an unknown mode stores graphicsMode 0.
void ApplyGraphicsMode(ConfigRecord& config, int mode);
// A new record: monochrome table, blank reserved text, mode 0.
ConfigRecord DefaultConfig();

struct AccountSettings {
  static constexpr std::size_t kSize = 45;
  float initialBalance = 25000;
  float weeklyInvestment = 0;
  float targetInvestment = 3000;
  float reservedSingle = 32000;  // written when the file is created; not read
  float commission = 30;
  FixedText<15> borrowText{"NONE"};
  int16_t borrowMode = 0;  // 0 none, 1 unlimited, 2 50% margin
  float borrowRate = 0.07f;
  float cashRate = 0.06f;

  static AccountSettings Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  bool operator==(const AccountSettings&) const = default;
};

enum BorrowMode : int16_t { kBorrowNone = 0, kBorrowUnlimited = 1, kBorrowMargin = 2 };
// The text shown for a borrowing mode: "NONE", "UNLIMITED", "50% MARGIN".
const char* BorrowModeText(int mode);

}  // namespace vt
